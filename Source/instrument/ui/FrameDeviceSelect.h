#pragma once
// The instrument list in the device panel: "Поиск устройств", the entries sorted by name, the
// wait panel while the list is rebuilt or an analyser is added or removed, and the no-adapter
// panel. The rules live in DeviceConnector; this frame shows them and asks the analyst.
#include "instrument/bluetooth/DeviceConnector.h"

#include <QFrame>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kestro {

class Prompts;
class TFrameDevice;

class TFrameDeviceSelect : public QFrame {
    Q_OBJECT
public:
    TFrameDeviceSelect(DeviceConnector& connector, Prompts& prompts, QWidget* parent = nullptr);

    // The hide button is shown only when someone handles it.
    void setHideVisible(bool on);
    void CollapseAll();

    const std::vector<TFrameDevice*>& entries() const { return FListDevice; }
    TFrameDevice* entry(const QString& name) const;
    QPushButton* buttonSearch() const { return ButtonSearch; }
    QPushButton* buttonHide() const { return ButtonHide; }
    QWidget* waitPanel() const { return PanelWait; }
    QLabel* waitText() const { return LabelWait; }
    QWidget* noAdapterPanel() const { return PanelNoAdapter; }

signals:
    void hideRequested();

private:
    void rebuild();
    void onConnectClicked(TFrameDevice* e);
    void onDeleteClicked(TFrameDevice* e);
    void showWait(const QString& text);

    DeviceConnector& connector_;
    Prompts& prompts_;
    std::vector<TFrameDevice*> FListDevice;
    QPushButton* ButtonSearch;
    QPushButton* ButtonHide;
    QScrollArea* scroll_;
    QWidget* listHost_;
    QVBoxLayout* listLayout_;
    QWidget* PanelWait;
    QLabel* LabelWait;
    QWidget* PanelNoAdapter;
};

} // namespace kestro
