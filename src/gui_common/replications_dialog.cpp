// The dialog that sets up a batch of replications.
#include "gui_common/replications_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvela {

ReplicationsDialog::ReplicationsDialog(const ReplicationChoice& initial, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Ponavljanja"));
  setObjectName(QStringLiteral("ReplicationsDialog"));

  Replications = new QSpinBox(this);
  Replications->setObjectName(QStringLiteral("Replications"));
  Replications->setRange(kMinReplications, kMaxReplications);
  Replications->setValue(std::clamp(initial.Replications, kMinReplications, kMaxReplications));

  Confidence = new QDoubleSpinBox(this);
  Confidence->setObjectName(QStringLiteral("Confidence"));
  Confidence->setDecimals(3);
  Confidence->setRange(kMinConfidence, kMaxConfidence);
  Confidence->setSingleStep(0.01);
  Confidence->setValue(std::clamp(initial.Confidence, kMinConfidence, kMaxConfidence));

  Seed = new QDoubleSpinBox(this);
  Seed->setObjectName(QStringLiteral("Seed"));
  Seed->setDecimals(0);
  Seed->setRange(0, std::numeric_limits<uint32_t>::max());
  Seed->setValue(initial.Seed);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Pokreni"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Otkazi"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("&Broj ponavljanja:"), Replications);
  form->addRow(QStringLiteral("&Nivo poverenja:"), Confidence);
  form->addRow(QStringLiteral("&Seme eksperimenta:"), Seed);
  auto* note = new QLabel(QStringLiteral("Isto seme i isti broj ponavljanja daju iste slucajne "
                                         "brojeve, pa i iste rezultate."),
                          this);
  note->setWordWrap(true);
  form->addRow(note);
  form->addRow(buttons);
}

ReplicationChoice ReplicationsDialog::Choice() const {
  ReplicationChoice c;
  c.Replications = Replications->value();
  c.Confidence = Confidence->value();
  c.Seed = static_cast<uint32_t>(std::llround(Seed->value()));
  return c;
}

}  // namespace orvela
