// The processor's host in the desktop application: beeps, messages and the progress window.

#include "shell/gui_host.h"

#include <QApplication>
#include <QProgressDialog>

#include "assembler/listing_cards.h"
#include "gui_common/dialogs.h"

namespace orvela {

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
  ShowMessage(text + "\r" + ErrorLocationText(where, StatementCard(Listing, where.Statement)));
}

bool GuiHost::Progress(int relativeClock, int terminationCount) {
  if (cancelled_) return false;
  if (finished_) return true;
  if (!dialog_) {
    if (started_.elapsed() < ProgressDelayMs) return true;
    dialog_ = std::make_unique<QProgressDialog>(parent_);
    dialog_->setWindowTitle(QStringLiteral("Orvela"));
    dialog_->setCancelButtonText(QStringLiteral("Prekini"));
    dialog_->setRange(0, 0);  // the end of a run is not known in advance
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumWidth(320);
    dialog_->show();
    lastUpdate_.invalidate();
  }
  if (!lastUpdate_.isValid() || lastUpdate_.elapsed() >= 50) {
    lastUpdate_.start();
    dialog_->setLabelText(QStringLiteral("Simulacija je u toku...\n\nRelativno vreme: %1\n"
                                         "Preostali broj zavrsetaka: %2")
                              .arg(relativeClock)
                              .arg(terminationCount));
    QApplication::processEvents();
  }
  if (dialog_->wasCanceled()) cancelled_ = true;
  return !cancelled_;
}

}  // namespace orvela
