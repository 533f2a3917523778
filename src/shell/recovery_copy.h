#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QLockFile;

namespace orvela {

/// A copy of unsaved editor text that outlives a crash.
///
/// While the model has unsaved changes the text is written, a few seconds after a change,
/// into a file of this program's own in the recovery folder (temporary file, then rename).
/// Each running program holds a lock beside its copy, so a program starting later offers
/// only the copies whose owner is gone.
class RecoveryCopy : public QObject {
  Q_OBJECT

 public:
  /// What a left-over copy holds.
  struct Found {
    QString path;        ///< the copy itself
    QString model;       ///< the model's name without ".gps", empty when it was never saved
    QString text;        ///< the editor's text
    qint64 written = 0;  ///< when it was written, ms since the epoch
  };
  /// A copy that could not be read back.
  struct Broken {
    QString path;
    QString reason;
  };

  /// `folder`: where copies live; empty means the user's data folder.
  explicit RecoveryCopy(const QString& folder = QString(), QObject* parent = nullptr);
  ~RecoveryCopy() override;

  QString Folder() const { return folder_; }
  /// Delay between a change and the write.
  void SetDelay(int ms) { timer_.setInterval(ms); }

  /// The editor changed; `text` is asked for when the copy is written.
  void Changed(const QString& model, std::function<QString()> text);
  /// Writes the pending copy now (the timer's job; tests call it too). False when the write
  /// failed; the reason is in LastError().
  bool WriteNow();
  /// The model was saved, replaced or left: the copy goes.
  void Discard();
  /// This program's copy, or empty before the first write.
  QString Path() const { return path_; }
  QString LastError() const { return lastError_; }

  /// Copies left by programs that are no longer running, newest first. Copies that cannot be
  /// read are renamed aside (".neispravna") and listed in `broken`.
  std::vector<Found> Orphans(std::vector<Broken>& broken) const;
  /// Deletes a left-over copy and its lock.
  static void Remove(const QString& path);

 signals:
  /// A write failed (reported once, not at every change).
  void WriteFailed(const QString& reason);

 private:
  QString NewPath(const QString& model) const;

  QString folder_;
  QString stamp_;  // makes this program's file names its own
  QString model_;
  QString path_;
  std::function<QString()> text_;
  std::unique_ptr<QLockFile> lock_;
  QTimer timer_;
  bool pending_ = false;
  bool reportedFailure_ = false;
  QString lastError_;
};

}  // namespace orvela
