// The Font command's own dialog; Qt's offers sizes the window would not apply.
#include "gui_common/font_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace orvela {

namespace {
constexpr int kNoLimit = 72;
const char* const kStyles[] = {"Obican", "Kurziv", "Podebljan", "Podebljan kurziv"};
}  // namespace

FontDialog::FontDialog(const QFont& initial, int maxSize, QWidget* parent)
    : QDialog(parent), maxSize_(maxSize > 0 ? maxSize : kNoLimit) {
  setWindowTitle(QStringLiteral("Font"));
  setObjectName(QStringLiteral("FontDialog"));

  Family = new QFontComboBox(this);
  Family->setCurrentFont(initial);
  Styles = new QListWidget(this);
  for (const char* s : kStyles) Styles->addItem(QString::fromLatin1(s));
  Styles->setCurrentRow((initial.bold() ? 2 : 0) + (initial.italic() ? 1 : 0));

  Size = new QSpinBox(this);
  Size->setRange(1, maxSize_);
  Sizes = new QListWidget(this);
  QList<int> sizes;
  for (int s : QFontDatabase::standardSizes())
    if (s <= maxSize_) sizes << s;
  if (!sizes.contains(maxSize_)) sizes << maxSize_;  // the largest allowed is always offered
  for (int s : sizes) Sizes->addItem(QString::number(s));
  const int start = initial.pointSize() > 0 ? initial.pointSize() : 10;
  Size->setValue(std::clamp(start, 1, maxSize_));

  Underline = new QCheckBox(QStringLiteral("Podvuceno"), this);
  Underline->setChecked(initial.underline());
  StrikeOut = new QCheckBox(QStringLiteral("Precrtano"), this);
  StrikeOut->setChecked(initial.strikeOut());

  auto* sample = new QGroupBox(QStringLiteral("Primer"), this);
  Preview = new QLabel(QStringLiteral("AaBbCc ČčĆćŠšĐđŽž 0123"), sample);
  Preview->setAlignment(Qt::AlignCenter);
  Preview->setMinimumHeight(70);
  (new QVBoxLayout(sample))->addWidget(Preview);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("U redu"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Otkazi"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("&Font:"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("&Stil:"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Velicina (najvise %1):").arg(maxSize_), this), 0, 2);
  grid->addWidget(Family, 1, 0);
  grid->addWidget(Styles, 1, 1, 2, 1);
  grid->addWidget(Size, 1, 2);
  grid->addWidget(Sizes, 2, 2);
  auto* effects = new QGroupBox(QStringLiteral("Efekti"), this);
  auto* effectsLayout = new QVBoxLayout(effects);
  effectsLayout->addWidget(Underline);
  effectsLayout->addWidget(StrikeOut);
  grid->addWidget(effects, 2, 0, Qt::AlignTop);
  grid->addWidget(sample, 3, 0, 1, 3);
  grid->addWidget(buttons, 4, 0, 1, 3);
  QWidget* const buddies[] = {Family, Styles, Size};
  for (int i = 0; i < 3; ++i)
    qobject_cast<QLabel*>(grid->itemAtPosition(0, i)->widget())->setBuddy(buddies[i]);

  connect(Family, &QFontComboBox::currentFontChanged, this, &FontDialog::UpdatePreview);
  connect(Styles, &QListWidget::currentRowChanged, this, &FontDialog::UpdatePreview);
  connect(Size, &QSpinBox::valueChanged, this, [this](int size) {
    ShowSizeInList(size);
    UpdatePreview();
  });
  // Only a size the user picks in the list counts: focus entering the list makes its first
  // row current without picking it, and that must not replace a size typed into the box.
  connect(Sizes, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> picked = Sizes->selectedItems();
    if (!picked.isEmpty()) Size->setValue(picked.first()->text().toInt());
  });
  ShowSizeInList(Size->value());
  connect(Underline, &QCheckBox::toggled, this, &FontDialog::UpdatePreview);
  connect(StrikeOut, &QCheckBox::toggled, this, &FontDialog::UpdatePreview);
  UpdatePreview();
}

QFont FontDialog::SelectedFont() const {
  QFont f(Family->currentFont().family());
  const int style = std::max(0, Styles->currentRow());
  f.setItalic(style % 2 == 1);
  f.setBold(style >= 2);
  f.setUnderline(Underline->isChecked());
  f.setStrikeOut(StrikeOut->isChecked());
  f.setPointSize(Size->value());
  return f;
}

void FontDialog::ShowSizeInList(int size) {
  const QSignalBlocker quiet(Sizes);
  const QList<QListWidgetItem*> same = Sizes->findItems(QString::number(size), Qt::MatchExactly);
  if (same.isEmpty()) {
    Sizes->clearSelection();
    return;
  }
  Sizes->setCurrentItem(same.first());
  Sizes->scrollToItem(same.first());
}

void FontDialog::UpdatePreview() {
  Preview->setFont(SelectedFont());
}

}  // namespace orvela
