#pragma once
// "Задание цветов": the colours of the curve kinds and the peaks, and the brightness of each
// kind's background line. Every change is applied at once; the values persist in the form storage.
#include "common/ColourHls.h"
#include "method/MethodConstants.h"
#include "settings/FormStorage.h"

#include <QDialog>

class QPushButton;
class QSlider;

namespace kestro {

class TColorsDlg : public QDialog {
    Q_OBJECT
public:
    TColorsDlg(FormStorage& storage, QWidget* parent = nullptr);

    const KindColourSettings& settings() const { return settings_; }
    void setSettings(const KindColourSettings& s); // updates the controls and applies
    void setBar(Kind kind, int position);
    void setKindColour(Kind kind, std::uint32_t rgb);
    void setPeakColour(std::uint32_t rgb);
    void resetDefaults();

    void load();
    void save();

    static constexpr const char* kStorageSection = "TColorsDlg";

signals:
    void applied(const kestro::KindColourSettings& settings);

protected:
    void done(int r) override;

private:
    void updateControls();
    void chooseColour(int index); // 0..3 kinds, 4 peak
    FormStorage& storage_;
    KindColourSettings settings_;
    QPushButton* colourButtons_[5] = {};
    QSlider* bars_[4] = {};
    bool updating_ = false;
};

} // namespace kestro

Q_DECLARE_METATYPE(kestro::KindColourSettings)
