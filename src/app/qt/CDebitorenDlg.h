#pragma once

#include <QDialog>
#include <map>
#include <vector>

#include "app/qt/DialogUnits.h"

class CellTableView;
class DebtorDialog;
class QLabel;
class QPushButton;
struct DialogControl;

// The debtor dialog on screen: the table of proposed debtor accounts and its two buttons, built
// in code from the dialog template and placed in dialog units, over the toolkit-free
// DebtorDialog. "Abbrechen" is the default button, so Enter outside a cell editor cancels, as
// Escape and the close box do.
class CDebitorenDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidthUnits = 615, kHeightUnits = 282;
  static const char* const kCaption;

  // The logic must be initialised already and outlive the form.
  explicit CDebitorenDlg(DebtorDialog& logic, QWidget* parent = nullptr);
  ~CDebitorenDlg() override;

  DebtorDialog& Logic() { return logic_; }
  CellTableView& TableView() const { return *tableView_; }
  // Button 1 or 2.
  QPushButton* Button(int controlId) const;
  // The two static texts, in template order.
  const std::vector<QLabel*>& Labels() const { return labels_; }
  const DialogUnits& Units() const { return units_; }

 public slots:
  void reject() override;

 private:
  QWidget* CreateControl(const DialogControl& spec);
  void OnCreateButton();

  DebtorDialog& logic_;
  DialogUnits units_;
  CellTableView* tableView_ = nullptr;
  std::map<int, QPushButton*> buttons_;
  std::vector<QLabel*> labels_;
};
