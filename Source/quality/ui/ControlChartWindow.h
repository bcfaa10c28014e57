#pragma once
// "Контрольная карта": the control chart of one element and analysis object from the results
// journal, chosen from the pairs the journal holds, with its export to PNG or PDF.
#include "common/Prompts.h"
#include "quality/ResultsJournal.h"

#include <QWidget>
#include <filesystem>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace kestro {

class ControlChartPlot;

class ControlChartWindow : public QWidget {
    Q_OBJECT
public:
    ControlChartWindow(std::filesystem::path journal, Prompts& prompts, QWidget* parent = nullptr);

    // Reads the journal again and shows the chart of this element and object (the first pair
    // the journal holds when they are empty or not in it).
    void showFor(const std::string& element, const std::string& object);
    // "Обновить": the journal read again, the same choice kept.
    void reload();
    // "Сохранить…": the chart as PNG or PDF, by the name chosen; false when nothing was written.
    bool saveAs();

    ControlChartPlot* plot() const { return plot_; }
    QString statusText() const;

private:
    void choose(int index);

    std::filesystem::path journal_;
    Prompts& prompts_;
    std::vector<std::pair<std::string, std::string>> choices_;
    std::vector<JournalEntry> rows_;
    QComboBox* choice_ = nullptr;
    ControlChartPlot* plot_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace kestro
