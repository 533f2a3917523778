// The processor's host in the desktop application: beeps, messages and the progress window.

#include "shell/gui_host.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>

#include "assembler/model_image.h"
#include "gui_common/dialogs.h"
#include "processor/run_view.h"
#include "views/entity_tables_view.h"

namespace orvela {

std::vector<int> StartTerminationCounts(const ModelImage& image) {
  std::vector<int> counts;
  for (const TStatement& st : image.StatementTable)
    if (st.Kind == kStart && st.Operands[0].OperandForm == kConstant)
      counts.push_back(st.Operands[0].Value);
  return counts;
}

GuiHost::GuiHost(QWidget* parent) : parent_(parent) {
  started_.start();
}

GuiHost::~GuiHost() = default;

void GuiHost::Beep() {
  QApplication::beep();
}

void GuiHost::ShowMessage(const std::string& text) {
  // A message ends the run (an error stop or the final word): the progress window must not
  // stay behind it, nor come back.
  finished_ = true;
  dialog_.reset();
  // The processor breaks its error messages with a bare CR.
  QString t = QString::fromStdString(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  CurrentDialogs().Information(parent_, t);
}

void GuiHost::ShowErrorStop(const std::string& text, const ErrorLocation& where) {
  ShowMessage(text + "\r" + ErrorLocationText(where, where.Card));
}

void GuiHost::WriteUserLine(const std::string& line) {
  // A model that writes without end must not take the desktop's memory with it.
  if (userLines_.size() < kMaxUserLines)
    userLines_ << QString::fromStdString(line);
  else
    ++userLinesLeftOut_;
}

QStringList GuiHost::UserLines() const {
  QStringList lines = userLines_;
  if (userLinesLeftOut_ > 0)
    lines << QStringLiteral(
                 "... jos linija koje nisu prikazane: %1 (sve se upisuju u datoteku "
                 "sa FILEDEF)")
                 .arg(userLinesLeftOut_);
  return lines;
}

bool GuiHost::WantsView(bool last) {
  if (!StanjeModela || !StanjeModela->isVisible()) return false;
  if (!last && lastView_.isValid() && lastView_.elapsed() < viewWaitMs_) return false;
  viewCost_.start();
  return true;
}

void GuiHost::ShowView(const RunView& view) {
  if (StanjeModela) StanjeModela->Show(view);
  // A model with many entities takes longer to show: the wait grows with it, so the views
  // never take more than about a twentieth of the run.
  viewWaitMs_ = std::max<qint64>(ViewIntervalMs, 20 * viewCost_.elapsed());
  lastView_.start();
}

bool GuiHost::Progress(int relativeClock, int terminationCount) {
  if (cancelled_) return false;
  if (finished_) return true;
  // Only a new START raises the remaining count. A START too short to be reported is passed
  // over: the one running cannot have a count below what remains of it.
  const bool newStart = terminationCount > lastRemaining_;
  if (newStart) {
    size_t next = static_cast<size_t>(start_ + 1);
    while (next < StartCounts.size() && StartCounts[next] < terminationCount) ++next;
    start_ = static_cast<int>(next);
    total_ = next < StartCounts.size() ? StartCounts[next] : terminationCount;
  }
  total_ = std::max(total_, terminationCount);
  lastRemaining_ = terminationCount;
  if (!dialog_) {
    if (started_.elapsed() < ProgressDelayMs) return true;
    dialog_ = std::make_unique<QProgressDialog>(parent_);
    dialog_->setWindowTitle(QStringLiteral("Orvela"));
    dialog_->setCancelButtonText(QStringLiteral("Prekini"));
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumWidth(320);
    dialog_->show();
    lastUpdate_.invalidate();
  }
  if (!lastUpdate_.isValid() || lastUpdate_.elapsed() >= 50 || newStart) {
    lastUpdate_.start();
    dialog_->setLabelText(QStringLiteral("Simulacija je u toku...\n\nRelativno vreme: %1\n"
                                         "Preostali broj zavrsetaka: %2")
                              .arg(relativeClock)
                              .arg(terminationCount));
    // The share of the START's termination count done so far.
    dialog_->setRange(0, std::max(total_, 1));
    dialog_->setValue(std::clamp(total_ - terminationCount, 0, std::max(total_, 1)));
    QApplication::processEvents();
  }
  if (dialog_->wasCanceled()) cancelled_ = true;
  return !cancelled_;
}

}  // namespace orvela
