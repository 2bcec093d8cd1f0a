#pragma once
// The matrix editor: a vector or a matrix of the workspace, a variable of
// its own or one inside another (a record's field, an array's element), as
// a grid of reals, in its own tab of the workspace window. The grid keeps
// no texts: it reads the variable for the cells it shows, and keeps only a
// typed text that is not a number (the cell then shows pink until the
// variable is loaded again). Row 0 and column 0 are headers; data cell
// (column j, row i) shows element i of a vector or element (i, j) of a
// matrix. Each text typed into a cell that is a number is stored at once,
// so that the workspace row follows the typing; Esc, which puts the text
// back, puts the value back as the edit found it. Nothing is read or
// written past the end of a row of a ragged matrix. Each change of the
// selection is mirrored into the workspace variable "selection" (a
// selection made while a script runs, once the run has ended). Loading an
// empty vector makes it 1 long, a matrix without rows 1 x 1 and one whose
// rows are all empty one column wide, each new element 0, so that the cell
// shown is one the variable has; a script that runs keeps its variable as
// it is, and a number typed into that cell once the run is over gives the
// element then. While a script runs the grid takes no input and reads only
// inside the variable's current size; the variable
// is found through its tree row each time it is read, so that a script
// that replaces it (resizing the array that holds it) leaves the grid
// reading nothing instead of what is gone.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/controls/DrawGrid.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/PageControl.h"
#include "treeview/DataNode.h"

class ITarnscript;
class TArrVar;
class TBaseDataTree;
class TCoolBar;
class TKind;
class TPopupMenu;
class TToolBar;
class TVar;

constexpr unsigned WM_SYNCSELECTION = 2029;

// How the editor finds its variable through the rows of the workspace tree.
struct TVariableRows {
  // The variable a row shows now; nil when it shows none any more.
  std::function<TVar*(PDataNode row)> VariableOf;
  // The name the row's variable goes by: "m", "r.m", "a[2]".
  std::function<std::string(PDataNode row)> PathOf;
};

class TMatEdit : public TFrame {
public:
  static constexpr int DefaultColWidth = 50;

  // tree: the workspace tree whose rows show the variables.
  TMatEdit(TComponent* owner, ITarnscript& engine, TBaseDataTree& tree, TVariableRows rows);

  // Every cell is set from the variable: a text kept in a pink cell goes.
  void LoadVariable(TArrVar* var, PDataNode node, bool adjustWidths);
  // Var while Node still shows it; nil once it does not.
  TArrVar* Variable();
  // False when the clipboard could not be had.
  bool CopySelection();
  bool CanCut();
  void Cut();
  bool CanPaste();
  void Paste(bool transposed);
  // Mirrors the selection into "selection" (message 2029).
  void SyncSelection();
  // A run has ended: a selection made during it is mirrored now.
  void RunEnded();
  // A row header selects the row, a column header the column, the corner
  // everything; without start the block spans from the anchor to cell.
  void SelectFromCell(TGridCoord cell, bool start);

  // The variable loaded last (compared, read only through Variable) and
  // its row; a tree that forgets its rows sets Node to nil.
  TArrVar* Var = nullptr;
  PDataNode Node = nullptr;
  bool IsVector = false;
  TCoolBar* MECoolBar;
  TToolBar* METools;
  TDrawGrid* Grid;

  // The value a data cell shows: its kept text, else the element's number, else nothing.
  std::string CellText(int col, int row);
  bool HasElement(int col, int row);

protected:
  void Dispatch(TMessage& message) override;

private:
  // A variable is shown and no script runs.
  bool Changeable();
  // Of the variable shown, which must exist.
  bool HasElement(TArrVar& var, int col, int row);
  long double ElementAt(TArrVar& var, int col, int row);
  // False past a row's end (an empty vector or matrix first gets its one element).
  bool StoreElement(int col, int row, long double x);
  // The length of the longest row (of a vector: 1, 0 when empty).
  int WidestRow(TArrVar& var);
  // An empty vector or matrix, or one of empty rows, gets one column of zeros.
  void GiveOneColumn(TArrVar& var);
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
  void EditStarted(int col, int row, const std::string& text);
  void EditTextChanged(int col, int row, const std::string& text);
  void EditAccepted(int col, int row, const std::string& text);
  void GridMouseDown(TMouseButton button, int x, int y);
  void GridMouseMove(int x, int y);
  void PostSync();
  TKind* SelectionKind();
  void StoreSelection(TVar& target);
  // The Workspace's own "selection", made or re-made for kind; nil when it cannot be.
  TVar* SelectionVariable(TKind* kind);
  std::string SelectionText();
  bool WholeColumnsSelected();
  bool WholeRowsSelected();
  void RepaintTreeRow();
  int LastRow();
  int LastCol();

  ITarnscript& engine_;
  TBaseDataTree& tree_;
  TVariableRows rows_;
  TGridCoord lastCell_;
  TGridCoord anchor_;
  bool dragging_ = false;
  bool syncing_ = false;
  // The cell an edit started in, with its text and its element then.
  struct TEditStart {
    TGridCoord Cell;
    std::string Text;
    bool HadElement = false;
    long double Element = 0;
  };
  // Measures the columns shown and those that set the scroll range, if not yet measured.
  void MeasureNeededColumns();
  void MeasureColumn(int col);
  // The rows the column widths are measured over, and the columns not measured yet.
  std::pair<int, int> widthRows_;
  std::vector<bool> unmeasured_;
  // Typed texts that are not numbers, by (column, row), until the next load.
  std::map<std::pair<int, int>, std::string> badTexts_;
  TEditStart editStart_;
  // A selection made during a run waits for the run's end.
  bool syncAfterRun_ = false;
};

// A tab of the workspace's page control holding one editor.
class TMETab : public TTabSheet {
public:
  TMETab(ITarnscript& engine, TBaseDataTree& tree, TVariableRows rows);
  ~TMETab() override;

  TMatEdit* Editor;
};
