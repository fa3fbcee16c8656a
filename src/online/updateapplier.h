#pragma once

#include "online/archiverestore.h"
#include "online/updatejournal.h"

#include <QString>

struct AppSettings;
class Dialogs;

namespace online
{

class UpdateHost;

// Applies update packages to the data folder: from a file the user chooses
// ("&Dosyadan güncelle") and after a download.
class UpdateApplier
{
public:
    enum class Outcome {
        Applied,
        Failed,        // the restore failed; nothing in the target changed
        Cancelled,     // the user said no, or chose no file
        NotApplicable, // wrong extension, a price-update package, no target folder
        Older,         // not later than the last applied update
        Ignored,       // a chosen file that is no full-update package
        Busy,          // another process is updating the data folder
    };

    // `settingsPath` is the file the settings record is written to after a
    // successful update.
    UpdateApplier(Dialogs &dialogs, UpdateHost &host, AppSettings &settings,
                  const QString &settingsPath, const QString &dataFolder);

    // "&Dosyadan güncelle": asks for a file, then applyChosen().
    Outcome updateFromFile();
    // A chosen file: a ".upz" with a full-update header later than the last
    // applied update is applied; an older one gives the "ESKİ" message.
    Outcome applyChosen(const QString &file);
    // Restores the package (question, catalogue closed, files replaced,
    // messages, date recorded on success, catalogue reopened in every case).
    Outcome apply(const QString &file);

    // The folder packages are restored into: the parent of the data folder.
    QString targetFolder() const;
    static QString targetFolderOf(const QString &dataFolder);

    // Finishes or undoes an update that was interrupted (the process killed,
    // the power lost) in the data folder, records its date when it was
    // finished and tells the user in one message. Also removes what saves
    // cut short left beside the settings, the local copy and the journal. Runs at start, before the
    // catalogue is opened, and before every update. Does nothing while
    // another process holds the data folder.
    static UpdateJournal::Recovery recoverInterrupted(Dialogs &dialogs, const QString &settingsPath,
                                                      const QString &dataFolder,
                                                      AppSettings *liveSettings = nullptr);
    // What the last apply() read (header, counts, error).
    const ArchiveRestore::Result &lastResult() const { return m_result; }

    static const QString OpenFilter;
    static const QString PriceUpdateNotApplicable;
    static const QString Busy;
    static const QString RecoveredFinished;
    static const QString RecoveredRolledBack;

private:
    static UpdateJournal::Recovery recoverLocked(Dialogs &dialogs, const QString &settingsPath,
                                                 const QString &dataFolder,
                                                 AppSettings *liveSettings);
    bool isOlder(const QString &dateText) const;

    Dialogs &m_dialogs;
    UpdateHost &m_host;
    AppSettings &m_settings;
    QString m_settingsPath;
    QString m_dataFolder;
    ArchiveRestore::Result m_result;
};

} // namespace online
