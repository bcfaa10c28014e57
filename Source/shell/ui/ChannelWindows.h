#pragma once
// The three channel windows in the main window's MDI area and the commands that act on the
// curve sets of all channels at once: show/average/hide per kind, backgrounds, spreading,
// tables, line type, copying markers, "Фон как Проба", clipboard copies, channel show/hide and
// arrangement, "Автоисключение"; and the actions kept in step with the windows.
#include "archive/Experiment.h"
#include "common/ColourHls.h"
#include "curves/ui/KindShow.h"
#include "host/ui/ChannelView.h"
#include "host/ui/MainActions.h"

#include <QObject>
#include <QPoint>
#include <array>
#include <filesystem>

class QMdiArea;
class QMdiSubWindow;

namespace kestro {

class TChartForm;

class ChannelWindows : public QObject, public ChannelView {
    Q_OBJECT
public:
    // Reads each channel's configuration file from progDir and creates its window.
    ChannelWindows(Experiment& experiment, QMdiArea* mdi, MainActions& actions, std::filesystem::path progDir,
                   QObject* parent = nullptr);
    ~ChannelWindows() override;

    TChartForm* form(int channel) const { return forms_[channel - 1]; }
    QMdiSubWindow* window(int channel) const { return windows_[channel - 1]; }

    // ChannelView
    TChartForm* chart(int channel) const override { return form(channel); }
    int currentChannel() const override { return experiment_.currentChannel; }
    bool minimized(int channel) const override;
    void setCaption(int channel, const QString& caption) override;
    void refreshAll() override;
    void arrange() override;

    int lastChartChangeCrop() const { return lastCropChannel_; }

    // Writes the configuration files (at program end).
    void saveConfigs() const;
    // Destroys the windows while the curve sets still exist.
    void destroyWindows();

    void methodChanged(bool resetMarkers) override;
    void setFilterOrder(int order) override;
    void restorePeakWindows() override;
    void applyColours(const KindColourSettings& s);
    void setDarkPalette(bool dark);

    // Commands
    void showKind(Kind kind, KindShow show);
    void allToSource();
    void allMean();
    void autoExclude();
    void setResidualCurrent(bool on);
    void setSpreading(bool on);
    void setTables(bool on);
    void toggleLineType();
    void copyMarkers();
    void blankAsSample();
    QString sourceText(Kind kind) const; // "Скопировать исходные в буфер"
    QString blankCopyText() const;      // "Скопировать  в буфер"
    void toggleChannel(int channel);
    // Mouse wheel at a global position; true when a channel window took it.
    bool wheel(const QPoint& globalPos, int delta);

    // Actions in step with the windows.
    void syncSpreadAction();
    void syncResidualAction();
    void syncShowActions();
    void syncChannelActions();
    void updateKindMenus(); // enabling on opening "О&бработка" and the tool bar drop-downs

    void setMainResized() { mainResized_ = true; }
    void setClosing() { closing_ = true; }

signals:
    void pointerText(const QString& text);
    void hintText(const QString& text);
    void currentChannelChanged(int channel);
    // A channel window drew its curves again: they or their evaluation may have changed.
    void curvesChanged();

private:
    ChannelTrio trio() { return experiment_.trio(); }
    void wire(int channel);

    Experiment& experiment_;
    QMdiArea* mdi_;
    MainActions& actions_;
    std::filesystem::path progDir_;
    std::array<TChartForm*, 3> forms_{};
    std::array<QMdiSubWindow*, 3> windows_{};
    int lastCropChannel_ = 0;
    bool mainResized_ = false;
    bool closing_ = false;
};

} // namespace kestro
