/*
 * Shows the debtor table in a fixed-size modal dialog and passes clicks and commands to the logic
 * object, which holds the table and decides the result. The constructor turns a template in dialog
 * units into widgets, scaled by the units fitted to its texts. Both ways of ending the dialog tell
 * the logic before Qt closes the window.
 */
#include "app/qt/CDebitorenDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/qt/AppIcon.h"
#include "app/qt/DialogTemplate.h"
#include "debtors/DebtorDialog.h"
#include "kit/qt/CellTableView.h"

const char* const CDebitorenDlg::kCaption =
    "Debitorenkonten aus den Paypal®-Verkaufsdaten im Buchhaltungsprogramm erzeugen";

namespace {

// The template in its order, which is also the tab order.
// clang-format off
const DialogControl kTemplate[] = {
  {DebtorDialog::kDebtorTable, ControlKind::Table, "", 7, 18, 601, 238},
  {DebtorDialog::kCreateButton, ControlKind::Button, "Debitoren erzeugen und Dialog beenden",
   395, 261, 157, 14},
  {DebtorDialog::kCancelButton, ControlKind::DefaultButton, "Abbrechen", 558, 261, 50, 14},
  {kNoControl, ControlKind::Label,
   "Tabelle aller Verkäufe (Felder können editiert werden. Die Spaltennamen entsprechen den "
   "Feldern der Debitorenkonten im Buchhaltungsprogramm):", 7, 7, 473, 8},
  {kNoControl, ControlKind::Label,
   "*Das Feld 'Bezeichnung' ist ein Pflichtfeld. Die Kontonummern werden automatisch vergeben.",
   7, 264, 298, 8},
};
// clang-format on

}  // namespace

// The units are fitted before anything is placed, since the window size and each control's
// geometry are computed from them.
CDebitorenDlg::CDebitorenDlg(DebtorDialog& logic, QWidget* parent)
    : QDialog(parent), logic_(logic), units_(FitTemplateTexts(*this, kTemplate)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(AppIcon());
  setModal(true);
  setFixedSize(units_.X(kWidthUnits), units_.Y(kHeightUnits));
  for (const DialogControl& spec : kTemplate) {
    CreateControl(spec)->setGeometry(units_.ToPixels(spec.x, spec.y, spec.width, spec.height));
  }
  // Relies on the loop having created both widgets, and on the table's caption being the first
  // label in the template. A label put before it would become the buddy instead.
  labels_.front()->setBuddy(tableView_);
  tableView_->setFocus(Qt::OtherFocusReason);
}

CDebitorenDlg::~CDebitorenDlg() {
  // The view watches the logic's table, which outlives the form: it lets go of it first.
  delete tableView_;
}

// Creates the widget for one template entry and remembers it by kind: the table in its member,
// buttons by id, labels in template order. The caller sets the geometry.
QWidget* CDebitorenDlg::CreateControl(const DialogControl& spec) {
  const QString text = QString::fromUtf8(spec.text);
  switch (spec.kind) {
    case ControlKind::Table: {
      tableView_ = new CellTableView(logic_.Table(), this);
      tableView_->SetColumnWidthScale(units_.TemplatePixelScale());
      connect(tableView_, &CellTableView::CellClicked, this,
              [this](int row, int column) { logic_.OnDebtorListClick(row, column); });
      return tableView_;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
      auto* button = new QPushButton(text, this);
      button->setDefault(spec.kind == ControlKind::DefaultButton);
      buttons_[spec.id] = button;
      // Any button with another id closes the dialog as a cancel, so a new command button needs
      // its own branch here.
      if (spec.id == DebtorDialog::kCreateButton) {
        connect(button, &QPushButton::clicked, this, &CDebitorenDlg::OnCreateButton);
      } else {
        connect(button, &QPushButton::clicked, this, &CDebitorenDlg::reject);
      }
      return button;
    }
    // Kinds not handled above end up as labels.
    default:
      break;
  }
  QLabel* label = CreateTemplateLabel(spec, this);
  labels_.push_back(label);
  return label;
}

QPushButton* CDebitorenDlg::Button(int controlId) const {
  auto it = buttons_.find(controlId);
  // Gives null for an id without a button, so the caller has to check.
  return it == buttons_.end() ? nullptr : it->second;
}

void CDebitorenDlg::OnCreateButton() {
  logic_.RunCommand(DebtorDialog::kCreateButton);
  // Without an Ok result the dialog stays open and the user can go on editing.
  if (logic_.GetResult() == DebtorDialog::Result::Ok) accept();
}

// QDialog also calls this virtual method for Escape and the title bar's close button, so the logic
// hears of those cancels as well as of the button.
void CDebitorenDlg::reject() {
  logic_.RunCommand(DebtorDialog::kCancelButton);
  QDialog::reject();
}
