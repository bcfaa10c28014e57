/*
 * Carries out the main window's archive commands. Opening first writes the present experiment as a
 * restore file when no restore point is pending, then reads the chosen file. Restoring reads the
 * restore file back and turns itself off. Clearing empties the curves of all three channels. The
 * flag restoreEnabled_ is the only state kept between calls.
 */
#include "ArchiveSession.h"

namespace kestro {

void ArchiveSession::open(Experiment& e, const std::filesystem::path& file) {
    DeleteDataMembers(pf_);
    if (!restoreEnabled_) {
        SaveToArchive(e, pf_, restorePath(), true);
        restoreEnabled_ = true;
    }
    // Checked on disk rather than trusted: "Вернуть" is offered only if the restore file is really
    // there. If SaveToArchive throws, the exception leaves open before anything is read.
    restoreEnabled_ = std::filesystem::exists(restorePath());
    LoadFromArchive(e, pf_, file);
}

void ArchiveSession::restore(Experiment& e) {
    restoreEnabled_ = false;
    LoadFromArchive(e, pf_, restorePath());
    for (int c = 1; c <= 3; ++c)
        e.channel(c).UpdateMarkers();
}

void ClearMeasurements(Experiment& e) {
    const bool cyclic = e.method().CurMethod.Cyclic != 0;
    for (int c = 1; c <= 3; ++c) {
        ChannelSet& ch = e.channel(c);
        for (Kind k : kKinds) {
            TCurve& mean = ch.curve(k, 0);
            mean.Clear();
            mean.SetVisible(false);
            for (int r = 0; r < kRepSlots; ++r)
                ch.curve(k, r).SetShowFone(false);
            for (int r = 1; r < kRepSlots; ++r) {
                TCurve& cv = ch.curve(k, r);
                cv.Clear();
                cv.SetGrayed(false);
                cv.SetVisible(true);
                cv.SetBackSweep(cyclic);
                cv.SetShowDiff(cyclic);
            }
        }
        ch.ShowAllFons = false;
        ch.razState = kRazAllOff;
    }
    e.SetComment("");
    e.SetArchiveName("");
}

} // namespace kestro
