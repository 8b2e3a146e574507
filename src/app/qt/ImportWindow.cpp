/*
 * Builds the main window from a constant table of control descriptions and joins it to the
 * CImportDlg it owns. Clicks on buttons and on the table, and the close box, go to that logic; in
 * return the logic reads and writes the window through the field methods, which find their widgets
 * by control number in controls_. The range names are held twice, in ranges_ and in the combo box,
 * and an index must mean the same entry in both. The window is constructed, then initialised, then
 * run modally; while rows are still waiting to be loaded, a paint of the table sets off the rest.
 */
#include "app/qt/ImportWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "app/qt/AppIcon.h"
#include "app/qt/CCheckEdit.h"
#include "app/qt/CDebitorenDlg.h"
#include "app/qt/DialogTemplate.h"
#include "host/HostLocator.h"
#include "kit/qt/CellTableView.h"
#include "text/Text.h"

// The trailing comma and space join this to the maker notice in the window title.
const char* const ImportWindow::kVersionText = "1.0.01, ";
const char* const ImportWindow::kMakerNotice = "© 2026 Brisolux-Team";

namespace {

using namespace control;

// The dialog template in its order, which is also the tab order.
// clang-format off
const DialogControl kTemplate[] = {
  {kPaypalAccount, ControlKind::AccountEdit, "", 12, 18, 36, 14, kAlignRight},
  {kTransitAccount, ControlKind::AccountEdit, "", 127, 18, 36, 14, kAlignRight},
  {kFeeAccount, ControlKind::AccountEdit, "", 252, 18, 36, 14, kAlignRight},
  {kRenewAccounts, ControlKind::Button,
   "Saldenanzeige aktualiseren und Standardkonten in Importtabelle erneuern", 12, 73, 389, 14},
  {kEditSettings, ControlKind::Button, "Einstellungen", 497, 11, 112, 14},
  {kResetSettings, ControlKind::Button, "Einstellungen zurücksetzen", 497, 28, 112, 14},
  {kEditRules, ControlKind::Button, "Ergänzungsregeln", 497, 56, 112, 14},
  {kRulesHint, ControlKind::Button, "Hinweis zu Ergänzungsregeln", 497, 73, 112, 14},
  {kStatementPath, ControlKind::Edit, "", 7, 104, 400, 14, kReadOnly},
  {kChooseFile, ControlKind::Button, "...", 410, 104, 13, 14},
  {kRangeBox, ControlKind::RangeBox, "", 7, 123, 77, 72},
  {kPaypalBalanceBefore, ControlKind::Edit, "", 354, 123, 52, 14, kReadOnly | kAlignRight},
  {kBalanceBefore, ControlKind::Edit, "", 410, 123, 52, 14, kReadOnly | kAlignRight},
  {kImportTable, ControlKind::Table, "", 8, 152, 601, 238},
  {kRenewCases, ControlKind::Button, "Ok? und Fallerkennung in Importtabelle erneuern", 7, 394, 171, 14},
  {kRenewRuleAccounts, ControlKind::Button, "Ergänzungsregeln in Importtabelle erneuern",
   183, 394, 149, 14},
  {kPaypalBalanceAfter, ControlKind::Edit, "", 354, 394, 52, 14, kReadOnly | kAlignRight},
  {kBalanceAfter, ControlKind::Edit, "", 410, 394, 49, 14, kReadOnly | kAlignRight},
  {kCreateDebtors, ControlKind::Button,
   "Debitorenkonten aus Verkäufen im Buchhaltungsprogramm erstellen...", 7, 412, 602, 14},
  {kPostBookings, ControlKind::Button,
   "Generierte Buchungen prüfen und dann in den Stapel des Buchhaltungsprogramms einstellen",
   7, 429, 602, 14},
  {kNoControl, ControlKind::Label, "Paypal-Kontonummer", 54, 19, 69, 8, 0, kPaypalAccount},
  {kNoControl, ControlKind::Label, "Geldtransitkontonummer", 169, 19, 79, 8, 0, kTransitAccount},
  {kNoControl, ControlKind::Label, "Paypal-Gebühren (Kontonummer)", 294, 20, 108, 8, 0, kFeeAccount},
  {kNoControl, ControlKind::Label, "Die Paypal-Kontonummer wird bei allen Buchungsfällen verwendet.",
   12, 39, 356, 10},
  {kNoControl, ControlKind::Label, "Die Geldtransitkontonummer wird bei allen Umbuchungen verwendet.",
   12, 48, 356, 10},
  {kNoControl, ControlKind::Label,
   "Die Paypal-Geb. (Kontonr.) wird bei allen Verkäufen im Haben mit negativen Betrag verwendet.",
   12, 58, 356, 10},
  {kNoControl, ControlKind::Frame, "Standardkonten", 7, 7, 400, 87},
  {kNoControl, ControlKind::Label,
   "*CSV heißt:\nFeldnamen in 1. Zeile\nTrennzeichen = Komma\nTextschutz = \"", 410, 14, 80, 79},
  {kNoControl, ControlKind::Label, "Paypal Importdatei (CSV*)", 428, 106, 86, 8, 0, kStatementPath},
  {kNoControl, ControlKind::Label, "Zu verwendender Belegkreis", 89, 125, 92, 8, 0, kRangeBox},
  {kNoControl, ControlKind::Label, "Saldo Paypal-Konto vor Kontoauszugsimport", 466, 125, 142, 8, 0,
   kBalanceBefore},
  {kPaypalBalanceLabel, ControlKind::Label, "laut Paypal", 303, 125, 48, 8, 0,
   kPaypalBalanceBefore},
  {kNoControl, ControlKind::Label, "Tabelle der Importdatei:", 8, 141, 78, 8, 0, kImportTable},
  {kNoControl, ControlKind::Label, "Saldo Paypal-Konto nach Kontoauszugsimport", 462, 396, 147, 8, 0,
   kBalanceAfter},
};
// clang-format on

}  // namespace

// The logic gets *this while controls_, ranges_ and the widget pointers are not yet constructed,
// so the constructor of CImportDlg must not call the field methods. units_ has to be ready before
// the fixed size and the control positions are computed from it.
ImportWindow::ImportWindow(Screen& screen, const std::filesystem::path& dataFolder, QWidget* parent)
    : QDialog(parent),
      dlg_(std::make_unique<CImportDlg>(screen, *this, dataFolder)),
      units_(FitTemplateTexts(*this, kTemplate)) {
  // With CustomizeWindowHint the title bar gets just the parts listed here, so there is no
  // minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8("Brisolux V ") + QString::fromUtf8(kVersionText) +
                 QString::fromUtf8(kMakerNotice));
  setWindowIcon(AppIcon());
  setFixedSize(units_.X(kWidthUnits), units_.Y(kHeightUnits));
  BuildControls();
  dlg_->SetDebtorDialogRunner(this);
  // A long statement shows its first screen before its other rows are filled.
  dlg_->FillRestAfterPaint(true);
  // A scroll area paints its contents on the viewport, so the filter has to sit there to see the
  // table's paint events.
  tableView_->viewport()->installEventFilter(this);
}

// Left to QWidget's destructor, the table would be deleted with the other children only after dlg_
// is gone. Deleting it here also takes it out of the child list, so it is not deleted twice.
ImportWindow::~ImportWindow() {
  // The table's view watches the logic's cell table: it goes before the logic does.
  delete tableView_;
}

// Creates the widgets in template order, places them and registers the numbered ones. Labels are
// tied to their fields in a second pass, so a label may name a control from anywhere in the
// template; a buddy number that no control has makes at() throw.
void ImportWindow::BuildControls() {
  std::vector<std::pair<QLabel*, int>> buddies;
  for (const DialogControl& spec : kTemplate) {
    QWidget* widget = CreateControl(spec);
    widget->setGeometry(units_.ToPixels(spec.x, spec.y, spec.width, spec.height));
    // Must follow setGeometry, which gives the box its dropped-down height; FitRangeBox keeps the
    // width and replaces that height.
    if (widget == rangeBox_) FitRangeBox(spec.height);
    if (spec.id != kNoControl) controls_[spec.id] = widget;
    // The cast holds because only Label entries of the template carry a buddy.
    if (spec.buddy != kNoControl) buddies.emplace_back(static_cast<QLabel*>(widget), spec.buddy);
  }
  for (auto [label, buddy] : buddies) label->setBuddy(controls_.at(buddy));
  // PayPal's balances show only for a statement that carries them.
  SetPaypalBalances({}, {});
  Control(kPaypalBalanceBefore)
      ->setAccessibleName(QStringLiteral("Paypal-Guthaben vor dem Kontoauszug"));
  Control(kPaypalBalanceAfter)
      ->setAccessibleName(QStringLiteral("Paypal-Guthaben nach dem Kontoauszug"));
}

// Makes the widget for one template entry as a child of the window, without placing it. The range
// box, the table and the labels are also kept in members of their own, because other methods need
// them by type or in order.
QWidget* ImportWindow::CreateControl(const DialogControl& spec) {
  const QString text = QString::fromUtf8(spec.text);
  switch (spec.kind) {
    case ControlKind::AccountEdit: {
      auto* edit = new CCheckEdit(this);
      edit->allowed = QStringLiteral("0123456789");
      edit->beep = [this] { dlg_->GetScreen().Beep(); };
      edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      return edit;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(this);
      edit->setReadOnly(spec.options & kReadOnly);
      edit->setAlignment(((spec.options & kAlignRight) ? Qt::AlignRight : Qt::AlignLeft) |
                         Qt::AlignVCenter);
      return edit;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(text, this);
      // No button is ever the default, so Enter in a field presses nothing (keyPressEvent).
      button->setAutoDefault(false);
      button->setDefault(false);
      const int id = spec.id;
      // All buttons share this one route: the control number is passed on to the logic, which
      // decides what the command does.
      connect(button, &QPushButton::clicked, this, [this, id] { RunCommand(id); });
      return button;
    }
    case ControlKind::RangeBox: {
      rangeBox_ = new QComboBox(this);
      rangeBox_->setEditable(false);
      return rangeBox_;
    }
    case ControlKind::Table: {
      tableView_ = new CellTableView(dlg_->ImportTable(), this);
      // The scale follows the units, widened ones included: an average width of 7.5 pixels gives
      // 7.5 / 6 = 1.25, so columns grow along with the table around them.
      tableView_->SetColumnWidthScale(units_.TemplatePixelScale());
      connect(tableView_, &CellTableView::CellClicked, this,
              [this](int row, int column) { dlg_->OnImportTableClick(row, column); });
      connect(tableView_, &CellTableView::HeaderClicked, this,
              [this](int column) { dlg_->OnImportTableHeaderClick(column); });
      return tableView_;
    }
    case ControlKind::Frame: {
      auto* frame = new QGroupBox(text, this);
      frame->lower();  // drawn beneath the fields it frames
      return frame;
    }
    case ControlKind::DefaultButton:
    case ControlKind::Label:
      break;
  }
  QLabel* label = CreateTemplateLabel(spec, this);
  labels_.push_back(label);
  return label;
}

// The template's height of a drop-down list is the height with the list dropped down; closed, it
// is as high as the edit fields beside it.
void ImportWindow::FitRangeBox(int droppedHeightUnits) {
  constexpr int kClosedHeightUnits = 14;
  rangeBox_->resize(rangeBox_->width(), units_.Y(kClosedHeightUnits));
  // With fonts 16 pixels high, 72 units are 144 pixels and the closed box takes 28, which leaves
  // 116 for the list; at 16 + 2 pixels an entry, 6 entries show before it scrolls. The lower limit
  // of 1 keeps the list usable when the font is very tall.
  const int listHeight = units_.Y(droppedHeightUnits) - units_.Y(kClosedHeightUnits);
  const int itemHeight = rangeBox_->fontMetrics().height() + 2;
  rangeBox_->setMaxVisibleItems(std::max(1, listHeight / itemHeight));
}

CImportDlg::InitResult ImportWindow::Initialise(HostLocator& locator) {
  // The result is handed on unchanged; on ExitProcess the caller must not run the window.
  const CImportDlg::InitResult result = dlg_->OnInitDialog(locator);
  // The focus goes to the first control, as a dialog does after its initialisation.
  if (QWidget* first = Control(kPaypalAccount)) first->setFocus(Qt::OtherFocusReason);
  return result;
}

// The table's paint with a load's rest waiting: the rest follows once the paint is on screen.
bool ImportWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && dlg_->LoadUnfinished()) {
    // Queued, the call runs from the event loop after this paint has returned, so the table does
    // not change while it is being drawn. Each paint that comes before the load ends queues
    // another call, so FinishLoading may also run when nothing is left to load.
    QMetaObject::invokeMethod(
        this, [this] { dlg_->FinishLoading(); }, Qt::QueuedConnection);
  }
  // The event is only observed, not consumed, so the table still paints itself.
  return QDialog::eventFilter(watched, event);
}

void ImportWindow::RunCommand(int controlId) {
  dlg_->OnCommand(controlId);
}

// Uses find rather than the index operator, which would add a null entry for an unknown number.
QWidget* ImportWindow::Control(int controlId) const {
  auto it = controls_.find(controlId);
  return it == controls_.end() ? nullptr : it->second;
}

// The casts rely on the template declaring these three numbers as AccountEdit. The PayPal field
// also serves as the result for a value outside the enumeration.
CCheckEdit* ImportWindow::AccountEdit(AccountField field) const {
  switch (field) {
    case AccountField::Transit:
      return static_cast<CCheckEdit*>(Control(kTransitAccount));
    case AccountField::Fee:
      return static_cast<CCheckEdit*>(Control(kFeeAccount));
    case AccountField::Paypal:
      break;
  }
  return static_cast<CCheckEdit*>(Control(kPaypalAccount));
}

std::string ImportWindow::AccountFieldText(AccountField field) const {
  return AccountEdit(field)->text().toStdString();
}

void ImportWindow::SetAccountFieldText(AccountField field, const std::string& text) {
  AccountEdit(field)->setText(QString::fromStdString(text));
}

std::string ImportWindow::StatementPathText() const {
  return static_cast<QLineEdit*>(Control(kStatementPath))->text().toStdString();
}

void ImportWindow::SetStatementPathText(const std::string& text) {
  auto* edit = static_cast<QLineEdit*>(Control(kStatementPath));
  edit->setText(QString::fromStdString(text));
  // setText leaves the cursor at the end, which would scroll a long path so that its beginning is
  // hidden.
  edit->setCursorPosition(0);
}

void ImportWindow::SetBalanceBeforeText(const std::string& text) {
  static_cast<QLineEdit*>(Control(kBalanceBefore))->setText(QString::fromStdString(text));
}

void ImportWindow::SetBalanceAfterText(const std::string& text) {
  static_cast<QLineEdit*>(Control(kBalanceAfter))->setText(QString::fromStdString(text));
}

// The shared label follows the balance before the statement alone; a text only in the second field
// leaves it hidden.
void ImportWindow::SetPaypalBalances(const PaypalBalanceField& before,
                                     const PaypalBalanceField& after) {
  ShowPaypalBalance(kPaypalBalanceBefore, before);
  ShowPaypalBalance(kPaypalBalanceAfter, after);
  Control(kPaypalBalanceLabel)->setVisible(!before.text.empty());
}

void ImportWindow::ShowPaypalBalance(int controlId, const PaypalBalanceField& field) {
  auto* edit = static_cast<QLineEdit*>(Control(controlId));
  edit->setText(QString::fromStdString(field.text));
  edit->setVisible(!field.text.empty());
  // The line break is added only between two texts; one text stands alone, and with neither the
  // empty tip removes an earlier one.
  const std::string tip = field.differs.empty() || field.note.empty()
                              ? field.differs + field.note
                              : field.differs + "\n" + field.note;
  edit->setToolTip(QString::fromStdString(tip));
  // A balance that differs from the books' is marked as a failing row is.
  QPalette palette = this->palette();
  if (!field.differs.empty()) palette.setColor(QPalette::Base, QColor(255, 190, 190));
  edit->setPalette(palette);
}

// Inserts the name at the same position in ranges_ and in the box, which RangeText depends on when
// it looks up the box's index in ranges_. Whether something was selected must be read before the
// insertion, since inserting can itself select an entry.
void ImportWindow::AddRange(const std::string& name) {
  const int position = RangeInsertPosition(ranges_, name);
  const bool noneSelected = rangeBox_->currentIndex() < 0;
  ranges_.insert(ranges_.begin() + position, name);
  rangeBox_->insertItem(position, QString::fromStdString(name));
  // A drop-down list starts without a selection; Qt would select the first entry by itself.
  if (noneSelected) rangeBox_->setCurrentIndex(-1);
}

int ImportWindow::RangeCount() const {
  return static_cast<int>(ranges_.size());
}

bool ImportWindow::SelectRangeIgnoreCase(const std::string& name) {
  const int found = FindRangeIgnoreCase(ranges_, name);
  // A negative index clears the selection, so a name that is not found does not leave the previous
  // range chosen.
  rangeBox_->setCurrentIndex(found);
  return found >= 0;
}

std::string ImportWindow::RangeText() const {
  // Without a selection the index passed on is -1.
  return RangeAt(ranges_, rangeBox_->currentIndex());
}

// Blocks until the debtor form is closed. The form lives on the stack and holds a reference to
// dialog, which must already be initialised.
void ImportWindow::RunModal(DebtorDialog& dialog) {
  CDebitorenDlg form(dialog, this);
  form.exec();
}

// Receives the keys that the focused control did not use up. Enter and Escape are accepted here
// and kept from QDialog, whose own handling would press a default button or call reject.
void ImportWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // As in any dialog, Enter presses the button that has the focus.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
      event->accept();
      return;  // never closes the window
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// The logic runs first, while the fields still exist and hold their values. Then done() ends
// exec() directly: QDialog's own close handling goes through reject(), which is empty here, and
// would leave the window open.
void ImportWindow::closeEvent(QCloseEvent* event) {
  dlg_->OnCancel();
  done(QDialog::Rejected);
  event->accept();
}
