#pragma once

#include <QDialog>
#include <QPointer>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ImportDlg.h"
#include "app/MainWindowFields.h"
#include "app/qt/DialogUnits.h"
#include "debtors/DebtorDialogRunner.h"

class CCheckEdit;
class CellTableView;
class HostLocator;
class QComboBox;
class QLabel;
class QLineEdit;
struct DialogControl;

// The main window on screen: every control of the dialog template, built in code and placed in
// dialog units, over the toolkit-free CImportDlg. Enter and Escape never close it; only the
// close box (or Alt+F4, or the window menu) does, and that saves the exit values first. It shows
// the debtor dialog (CDebitorenDlg) on top of itself.
class ImportWindow : public QDialog, public MainWindowFields, public DebtorDialogRunner {
  Q_OBJECT

 public:
  static constexpr int kWidthUnits = 616, kHeightUnits = 450;
  static const char* const kVersionText;  // "1.0.01, "
  static const char* const kMakerNotice;

  // Builds the logic first (data folder files, exit values, rules file), then the controls.
  ImportWindow(Screen& screen, const std::filesystem::path& dataFolder, QWidget* parent = nullptr);
  ~ImportWindow() override;

  // The window initialisation, before the window is shown.
  CImportDlg::InitResult Initialise(HostLocator& locator);

  CImportDlg& Logic() { return *dlg_; }
  // The control with that number (control:: constants), or null.
  QWidget* Control(int controlId) const;
  CellTableView& TableView() const { return *tableView_; }
  // The static texts, in template order.
  const std::vector<QLabel*>& Labels() const { return labels_; }
  const DialogUnits& Units() const { return units_; }

  // MainWindowFields.
  std::string AccountFieldText(AccountField field) const override;
  void SetAccountFieldText(AccountField field, const std::string& text) override;
  std::string StatementPathText() const override;
  void SetStatementPathText(const std::string& text) override;
  void SetBalanceBeforeText(const std::string& text) override;
  void SetBalanceAfterText(const std::string& text) override;
  void SetPaypalBalances(const PaypalBalanceField& before,
                         const PaypalBalanceField& after) override;
  void AddRange(const std::string& name) override;
  int RangeCount() const override;
  bool SelectRangeIgnoreCase(const std::string& name) override;
  std::string RangeText() const override;

  // DebtorDialogRunner.
  void RunModal(DebtorDialog& dialog) override;

 public slots:
  // Enter and Escape end in these through QDialog; they do nothing.
  void accept() override {}
  void reject() override {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  QWidget* CreateControl(const DialogControl& spec);
  void FitRangeBox(int droppedHeightUnits);
  // One of PayPal's balance fields: shown with a text, marked and explained where it differs.
  void ShowPaypalBalance(int controlId, const PaypalBalanceField& field);
  CCheckEdit* AccountEdit(AccountField field) const;
  void RunCommand(int controlId);

  std::unique_ptr<CImportDlg> dlg_;
  DialogUnits units_;
  std::map<int, QWidget*> controls_;
  std::vector<QLabel*> labels_;
  CellTableView* tableView_ = nullptr;
  QComboBox* rangeBox_ = nullptr;
  std::vector<std::string> ranges_;  // the range box's entries, sorted as shown
};
