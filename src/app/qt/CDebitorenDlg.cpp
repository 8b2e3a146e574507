#include "app/qt/CDebitorenDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/qt/AppIcon.h"
#include "debtors/DebtorDialog.h"
#include "kit/qt/CellTableView.h"

const char* const CDebitorenDlg::kCaption =
    "Debitorenkonten aus den Paypal®-Verkaufsdaten im Buchhaltungsprogramm erzeugen";

namespace {

enum class Kind { Table, Button, DefaultButton, Label };
constexpr int kNoControl = -1;

}  // namespace

// One control of the dialog template, place and size in dialog units.
struct DebtorDialogControl {
  int id;
  Kind kind;
  const char* text;
  int x, y, width, height;
};

namespace {

// The template in its order, which is also the tab order.
// clang-format off
const DebtorDialogControl kTemplate[] = {
  {DebtorDialog::kDebtorTable, Kind::Table, "", 7, 18, 601, 238},
  {DebtorDialog::kCreateButton, Kind::Button, "Debitoren erzeugen und Dialog beenden",
   395, 261, 157, 14},
  {DebtorDialog::kCancelButton, Kind::DefaultButton, "Abbrechen", 558, 261, 50, 14},
  {kNoControl, Kind::Label,
   "Tabelle aller Verkäufe (Felder können editiert werden. Die Spaltennamen entsprechen den "
   "Feldern der Debitorenkonten im Buchhaltungsprogramm):", 7, 7, 473, 8},
  {kNoControl, Kind::Label,
   "*Das Feld 'Bezeichnung' ist ein Pflichtfeld. Die Kontonummern werden automatisch vergeben.",
   7, 264, 298, 8},
};
// clang-format on

}  // namespace

CDebitorenDlg::CDebitorenDlg(DebtorDialog& logic, QWidget* parent)
    : QDialog(parent), logic_(logic), units_(FitTemplateTexts(DialogUnits::FromFont(font()))) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(AppIcon());
  setModal(true);
  setFixedSize(units_.X(kWidthUnits), units_.Y(kHeightUnits));
  for (const DebtorDialogControl& spec : kTemplate) {
    CreateControl(spec)->setGeometry(units_.ToPixels(spec.x, spec.y, spec.width, spec.height));
  }
  labels_.front()->setBuddy(tableView_);
  tableView_->setFocus(Qt::OtherFocusReason);
}

CDebitorenDlg::~CDebitorenDlg() {
  // The view watches the logic's table, which outlives the form: it lets go of it first.
  delete tableView_;
}

DialogUnits CDebitorenDlg::FitTemplateTexts(DialogUnits units) const {
  const QFontMetrics metrics = fontMetrics();
  const int buttonExtra = PushButtonTextMargin(*this);
  for (const DebtorDialogControl& spec : kTemplate) {
    if (spec.kind == Kind::Table) continue;
    const int extra = spec.kind == Kind::Label ? 0 : buttonExtra;
    units = units.WidenedToFit(metrics.horizontalAdvance(QString::fromUtf8(spec.text)) + extra,
                               spec.width);
  }
  return units;
}

QWidget* CDebitorenDlg::CreateControl(const DebtorDialogControl& spec) {
  const QString text = QString::fromUtf8(spec.text);
  switch (spec.kind) {
    case Kind::Table: {
      tableView_ = new CellTableView(logic_.Table(), this);
      tableView_->SetColumnWidthScale(units_.TemplatePixelScale());
      connect(tableView_, &CellTableView::CellClicked, this,
              [this](int row, int column) { logic_.OnDebtorListClick(row, column); });
      return tableView_;
    }
    case Kind::Button:
    case Kind::DefaultButton: {
      auto* button = new QPushButton(text, this);
      button->setDefault(spec.kind == Kind::DefaultButton);
      buttons_[spec.id] = button;
      if (spec.id == DebtorDialog::kCreateButton) {
        connect(button, &QPushButton::clicked, this, &CDebitorenDlg::OnCreateButton);
      } else {
        connect(button, &QPushButton::clicked, this, &CDebitorenDlg::reject);
      }
      return button;
    }
    case Kind::Label:
      break;
  }
  auto* label = new QLabel(text, this);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  labels_.push_back(label);
  return label;
}

QPushButton* CDebitorenDlg::Button(int controlId) const {
  auto it = buttons_.find(controlId);
  return it == buttons_.end() ? nullptr : it->second;
}

void CDebitorenDlg::OnCreateButton() {
  logic_.RunCommand(DebtorDialog::kCreateButton);
  if (logic_.GetResult() == DebtorDialog::Result::Ok) accept();
}

void CDebitorenDlg::reject() {
  logic_.RunCommand(DebtorDialog::kCancelButton);
  QDialog::reject();
}
