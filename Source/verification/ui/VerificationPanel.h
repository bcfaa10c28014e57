#pragma once
// The panel of a reopened verification ("Данные поверки прибора"): the conditions of the bundle,
// each point's P and channel results, a button per point that loads the point's curves (its
// mark filled while it is the one shown), "Протокол" and "Закрыть".
#include "verification/WorkingFiles.h"

#include <QFrame>
#include <array>

class QLabel;
class QPushButton;

namespace kestro {

class VerificationPanel : public QFrame {
    Q_OBJECT
public:
    explicit VerificationPanel(QWidget* parent = nullptr);

    // The labels from what the folder of the bundle holds (defaults for what is missing).
    void showRecord(const VerificationRecord& record);
    // The point whose curves are shown: its mark filled, the other two plain.
    void markPoint(int point);

    QString conditionText(int row) const; // in the order of the labels, 0..9
    QString pointText(int point, int column) const; // column 0: P, 1..3: channel results
    QColor pointMark(int point) const;
    QPushButton* pointButton(int point) const { return points_[static_cast<std::size_t>(point - 1)]; }
    QPushButton* reportButton() const { return report_; }
    QPushButton* closeButton() const { return close_; }

private:
    std::array<QLabel*, 10> conditions_{};
    std::array<std::array<QLabel*, 4>, 3> values_{};
    std::array<QLabel*, 3> marks_{};
    std::array<QColor, 3> markColours_{};
    std::array<QPushButton*, 3> points_{};
    QPushButton* report_;
    QPushButton* close_;
};

} // namespace kestro
