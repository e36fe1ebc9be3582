#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// Replacing a file that must never be missing or half written (the
// database, on a restore or a page conversion). The new file is written
// whole beside the live one (`<live>.restore`, `<live>.converting`), the
// live one is kept as `<live>.old` (a hard link, or a copy where links are
// refused), the new one takes the live name in one rename, and the kept one
// goes only when the new one has been opened. The folder is synced after
// each rename, so a power cut cannot undo the order.
//
// A kill or a power cut between two steps leaves the live file whole, or
// (after an older program's two renames) the kept one; the replace counts
// only when `<live>.old` is gone, and recoverReplace() (DatabaseSetup) puts
// the state of before back at the next start.
namespace FileReplace {

// The steps of a replace, in order. Write is the caller's (writing the new
// file beside the live one); PutBack follows a failed Check or Drop.
enum class Step { Write, Keep, Replace, Check, Drop, PutBack };

// For tests only: called before each step. A hook that throws makes that
// step fail (as a failing system call would); one that ends the process
// stops the replace after the step before, as a kill would. Empty (the
// default): nothing.
using StepHook = std::function<void(Step)>;
void setStepHook(StepHook hook);
// Marks the start of a step (calls the hook).
void reach(Step step);

// "<live>.old": the live file kept while it is replaced.
QString keptPath(const QString& live);

// Puts `incoming` (complete, beside `live`) in `live`'s place as the steps
// above say; `check` opens the new file and throws when it is not fit. On a
// failure before the rename the live file is untouched; after it, the kept
// file goes back (in one rename) and the error is rethrown. `incoming` is
// left to the caller when the replace fails before its rename. Throws DbError.
void replace(const QString& incoming, const QString& live, const std::function<void()>& check);

// Renames `from` over `to` in one step (the file system's rename). Throws DbError.
void renameOver(const QString& from, const QString& to);
// Copies byte for byte into `to` (readable by its owner only), synced to
// the disk; a failed copy leaves no `to`. Throws DbError.
void copyDurably(const QString& from, const QString& to);
// Makes a file's bytes, or a folder's entries (a rename, a new or removed
// file), durable. False when the system refuses.
bool syncFile(const QString& path);
bool syncFolder(const QString& folder);
// Whether two paths name one file (the same inode).
bool sameFile(const QString& a, const QString& b);

// Creates `folder` and any missing folder above it, each readable by its
// owner only (0700); folders that exist keep their mode. False when it
// cannot be created.
bool makePrivateFolder(const QString& folder);

// Writes a new file at `target` by way of "<target>.part": its folder is
// made (readable by its owner only), `write` fills the partial file and
// checks it, then it takes the target's name in one rename (over an
// earlier file of that name) and the folder is synced. A failure leaves no
// partial file and any earlier target as it was. Throws DbError.
void writeBeside(const QString& target, const std::function<void(const QString& partial)>& write);

// "<folder>/Tarlo_bak_<yyyy-MM-dd>.<suffix>", without a doubled separator at a root.
QString backupPath(const QString& folder, const QDate& day, const QString& suffix);

// Removes the files of `folder` matching the wildcard `pattern` (such as
// "Tarlo_bak_*.mdb.part") and returns their names.
QStringList removeMatching(const QString& folder, const QString& pattern);

}  // namespace FileReplace
