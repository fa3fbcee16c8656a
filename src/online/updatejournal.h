#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace online
{

// The journal of an update's last step. A package is first read whole into a
// staging folder inside the target folder; only then is the journal written
// (atomically, on the disk) beside it, naming every file to move into place.
// The moves are done one by one, each replaced file first moved aside into
// the staging folder. When the process ends half-way (a kill, a power loss)
// the journal is still there and the next start (or the next update) finishes
// the moves or, when that is impossible, puts every replaced file back: the
// target is always either wholly as before or wholly updated. A staging
// folder without a journal is an update that never reached its last step and
// is simply removed.
//
// Every step looks at what is on the disk, so each can be repeated after an
// interruption of its own:
//   staged file present, no copy aside     the move has not started
//   staged file present, copy aside        the old file was moved aside only
//   staged file gone                       the new file is in place
struct UpdateJournal {
    static const QString FileName;      // ".orvak-guncelleme.gnl" in the target folder
    static const QString StagingPrefix; // ".orvak-guncelleme-"
    static const QString AsideFolder;   // folder of the replaced files inside staging

    struct Move {
        QString staged;      // file name inside the staging folder
        QString destination; // "/"-separated, relative to the target folder
    };

    QString stagingName;  // folder name inside the target
    QString headerText;   // the package's header text
    QStringList folders;  // folders the update makes, parents first (relative)
    std::vector<Move> moves;

    QString stagingPath(const QString &target) const;

    // Writes the journal into `target`; false with the reason on failure.
    bool write(const QString &target, QString *error) const;
    // The journal of `target`; no value when there is none. A journal that
    // cannot be read as one gives a journal without moves.
    static std::optional<UpdateJournal> read(const QString &target);

    // Carries out the moves not yet done. False on the first that fails, with
    // the destination concerned.
    bool forward(const QString &target, QString *failedDestination) const;
    // Undoes every move done so far and removes the folders the update made.
    void backward(const QString &target) const;
    // Removes the staging folder, then the journal.
    void finish(const QString &target) const;

    enum class Recovery {
        Nothing,    // no interrupted update
        Finished,   // the interrupted update was completed
        RolledBack, // the target is as it was before the interrupted update
    };
    // Finishes or rolls back an interrupted update in `target`, and removes
    // any staging folder left behind. `completed` runs once the files are in
    // place, with the package's header text, before the journal is removed;
    // an error text from it rolls the update back.
    static Recovery recover(const QString &target,
                            const std::function<QString(const QString &headerText)> &completed);
    // Whether `target` holds an interrupted update (a journal or a staging folder).
    static bool pending(const QString &target);
};

} // namespace online
