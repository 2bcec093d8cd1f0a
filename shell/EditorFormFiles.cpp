// The program editor window's tabs: new texts, opening, saving and closing,
// and the recovery copies of texts nobody could be asked about.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "console/SrcEdit.h"
#include "runtime/FilePaths.h"
#include "runtime/Quoted.h"
#include "runtime/SafeFileWriter.h"
#include "runtime/Storage.h"
#include "runtime/UserFolders.h"
#include "runtime/WholeFile.h"
#include "shell/EditorForm.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Dialogs.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/win/MessageBox.h"

namespace fs = std::filesystem;

namespace {

// A text never saved is named by its caption alone; a file by its path.
bool NamesAFile(const std::string& fileName) { return fileName.find('/') != std::string::npos; }

std::string CaptionOf(const std::string& fileName) { return fs::path(fileName).stem().string(); }

// A place for the copies: a folder of the user's and, below it, folders of
// the user's alone that hold the copies, made when a text first needs them.
class TRecoveryPlace {
public:
  TRecoveryPlace(TUserFolder base, std::vector<std::string> below) : base_(std::move(base)), below_(std::move(below)) {}

  // Where the copies go.
  fs::path Folder() const {
    fs::path folder = base_.Path();
    for (const std::string& name : below_) folder /= name;
    return folder;
  }
  const TUserFolder& Copies() {
    if (!copies_) {
      copies_ = base_.PrivateFolder(below_.front());
      for (size_t i = 1; i < below_.size(); ++i) copies_ = copies_->PrivateFolder(below_[i]);
    }
    return *copies_;
  }

private:
  TUserFolder base_;
  std::vector<std::string> below_;
  std::optional<TUserFolder> copies_;
};

// The folder at path, made when missing (the settings folder may not exist
// yet), when it is the user's.
TUserFolder MadeUserFolder(const fs::path& path) {
  MakeUserFolders(path);
  return TUserFolder::Open(path);
}

// Where the texts nobody decided about are kept, each place in a folder
// named after the moment, in the order tried: beside the settings; where
// that cannot be written (a read-only folder, a full disk, a file in the
// way), in the user's data folder, then in the folder of the user's alone
// in the temporary folder. A place named twice (the data folder holding
// the settings) is tried once.
std::vector<TRecoveryPlace> RecoveryPlaces() {
  char moment[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(moment, sizeof moment, "%Y-%m-%d %H.%M.%S", std::localtime(&now));
  std::vector<TRecoveryPlace> places;
  const auto add = [&places](TUserFolder base, std::vector<std::string> below) {
    TRecoveryPlace place(std::move(base), std::move(below));
    const auto same = [&place](const TRecoveryPlace& other) { return other.Folder() == place.Folder(); };
    if (std::none_of(places.begin(), places.end(), same)) places.push_back(std::move(place));
  };
  add(MadeUserFolder(fs::path(Storage->FileName()).parent_path()), {"Recovered", moment});
  add(MadeUserFolder(UserDataFolder()), {"quantrel", "Recovered", moment});
  add(PrivateTemporaryFolder(), {"Recovered", moment});
  return places;
}

// A copy of the text in the place, named after the program ("Untitled1
// (2).tarn" beside another's "Untitled1.tarn"); false, with the reason
// added to failures, when it cannot be written.
bool WriteRecoveryCopy(TRecoveryPlace& place, const std::string& caption, const std::string& text,
                       std::string& failures) {
  const TUserFolder& folder = place.Copies();
  std::string name = caption + ".tarn";
  std::string failure = folder.Failure();
  for (int n = 2; folder.IsOpen(); ++n) {
    if (folder.AddFile(name, text)) return true;
    if (errno != EEXIST) {
      failure = std::strerror(errno);
      break;
    }
    name = caption + " (" + std::to_string(n) + ").tarn";
  }
  failures += failures.empty() ? "Cannot write " : "; Cannot write ";
  failures += (folder.Path() / name).string() + ": " + failure;
  return false;
}

}  // namespace

// ---------------------------------------------------------------- tabs

std::string TEditorForm::EditorText(TTarnEditor& editor) {
  std::string text;
  const TStrings& rows = editor.Lines();
  for (int row = 0; row < rows.Count(); ++row) {
    text += rows.Strings(row);
    text += '\n';
  }
  return text;
}

TSrcTab* TEditorForm::AddTab(const std::string& caption) {
  auto* tab = new TSrcTab(this);
  tab->SetPageControl(PageControl);
  if (!caption.empty()) tab->SetCaption(caption);
  PageControl->SetActivePage(tab);
  TTarnEditor* editor = tab->Edit()->Editor();
  editor->Syntax = Syntax.get();
  editor->SetColors(Setts);
  editor->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { EditorKeyDown(sender, key, shift); };
  if (editor->CanFocus()) editor->SetFocus();
  return tab;
}

// A new text starts modified: it was never saved.
void TEditorForm::AddTextTab(const std::string& name, const std::string& text) {
  TSrcTab* tab = AddTab(name);
  tab->Edit()->FileName = name;
  TTarnEditor* editor = tab->Edit()->Editor();
  editor->Lines().SetText(text);
  editor->Modified = true;
}

TSrcTab* TEditorForm::ActiveTab() const { return static_cast<TSrcTab*>(PageControl->ActivePage()); }

TSrcEdit* TEditorForm::ActiveEdit() const { return ActiveTab() ? ActiveTab()->Edit() : nullptr; }

bool TEditorForm::HasActiveTab() const { return ActiveTab() != nullptr; }

TSrcTab* TEditorForm::TabOf(const TSrcEdit* edit) const {
  for (int i = 0; i < PageControl->PageCount(); ++i) {
    auto* tab = static_cast<TSrcTab*>(PageControl->Pages(i));
    if (tab->Edit() == edit) return tab;
  }
  return nullptr;
}

TSrcTab* TEditorForm::TabOfFile(const std::string& fileName) const {
  for (int i = 0; i < PageControl->PageCount(); ++i) {
    auto* tab = static_cast<TSrcTab*>(PageControl->Pages(i));
    if (NamesAFile(tab->Edit()->FileName) && SameFile(tab->Edit()->FileName, fileName)) return tab;
  }
  return nullptr;
}

// ---------------------------------------------------------------- new texts and opening

void TEditorForm::NewText(int& counter, const std::string& prefix, const std::string& keyword) {
  const std::string name = prefix + std::to_string(++counter);
  AddTextTab(name, keyword + " " + name + ";\n\nbegin\n\nend.");
}

void TEditorForm::OpenProgramText(const std::string& text) {
  AddTextTab("Untitled" + std::to_string(++UntitledCount), text);
  if (!Visible()) Show();
}

// One file, one tab: a file open already is only brought forward, so that
// no two tabs overwrite each other's text.
bool TEditorForm::OpenFile(const std::string& fileName) {
  if (fileName.empty()) {
    TSrcTab* tab = AddTab("");
    tab->Edit()->FileName = tab->Caption();
    tab->Edit()->Editor()->Modified = true;
    return true;
  }
  if (TSrcTab* open = TabOfFile(fileName)) {
    PageControl->SetActivePage(open);
    return true;
  }
  std::string text;
  if (!ReadWholeFile(fileName, text, nullptr, {.MaxSize = ProgramFileLimit})) {
    ShowFileError("Cannot open file", fileName, ReadFailureReason(errno));
    return false;
  }
  const std::string path = fs::absolute(fileName).string();
  TSrcTab* tab = AddTab(CaptionOf(path));
  tab->Edit()->FileName = path;
  tab->Edit()->Editor()->Lines().SetText(text);
  tab->Edit()->Editor()->Modified = false;
  return true;
}

void TEditorForm::Open() {
  if (OpenDialog->Execute(Handle())) OpenFile(OpenDialog->FileName);
}

void TEditorForm::ShowFileError(const std::string& what, const std::string& fileName, const std::string& reason) {
  MessageBox(Handle(), what + " \"" + fileName + "\": " + reason, Application().Title(),
             MB_OK | MB_ICONERROR);
}

// ---------------------------------------------------------------- saving

bool TEditorForm::SaveToFile(const std::string& fileName) { return ActiveTab() && WriteTab(*ActiveTab(), fileName); }

// A tab whose file went away is saved as a new one.
bool TEditorForm::SaveTab(TSrcTab& tab) {
  const std::string& fileName = tab.Edit()->FileName;
  return NamesAFile(fileName) && IsExistingFile(fileName) ? WriteTab(tab, fileName) : SaveTabAs(tab);
}

bool TEditorForm::SaveTabAs(TSrcTab& tab) {
  SaveDialog->FileName = tab.Edit()->FileName;
  SaveDialog->InitialDir = InitialSaveFolder();
  if (!SaveDialog->Execute(Handle())) return false;
  const bool written = WriteTab(tab, SaveDialog->FileName);
  RefreshFolders();
  return written;
}

// The file is replaced whole or not at all; the tab takes the file's name
// only once its text is there.
bool TEditorForm::WriteTab(TSrcTab& tab, const std::string& fileName) {
  if (!WriteFileSafely(fileName, EditorText(*tab.Edit()->Editor()))) {
    ShowFileError("Cannot save file", fileName, std::strerror(errno));
    return false;
  }
  tab.Edit()->FileName = fs::absolute(fileName).string();
  tab.Edit()->Editor()->Modified = false;
  tab.SetCaption(CaptionOf(fileName));
  return true;
}

// The selected folder of the tree (a file's folder), or the program's.
std::string TEditorForm::InitialSaveFolder() {
  TTreeNode* folder = SelectedFolderNode();
  return folder ? FolderOf(folder) : Storage->AppFolder;
}

// ---------------------------------------------------------------- closing

TEditorForm::TSaveAnswer TEditorForm::AskToSave(TSrcTab& tab) {
  if (!tab.Edit()->Editor()->Modified) return TSaveAnswer::Clean;
  if (!Setts.SaveAuto) {
    if (!Setts.SavePrompt) return TSaveAnswer::Discarded;
    PageControl->SetActivePage(&tab);
    const int answer = MessageBox(Handle(), "Save changes to \"" + tab.Caption() + "\"?", "Saving Confirmation",
                                  MB_YESNO | MB_ICONQUESTION);
    // Unanswered (the program is ending), the text stays, to be recovered.
    if (answer == IDUNANSWERED) return TSaveAnswer::Kept;
    if (answer != IDYES) return TSaveAnswer::Discarded;
  }
  return SaveTab(tab) ? TSaveAnswer::Clean : TSaveAnswer::Kept;
}

bool TEditorForm::ConfirmSave(TSrcTab* tab) {
  if (!tab) tab = ActiveTab();
  if (!tab) return false;
  const TSaveAnswer answer = AskToSave(*tab);
  return answer == TSaveAnswer::Clean || (answer == TSaveAnswer::Discarded && !Setts.SavePrompt);
}

bool TEditorForm::ConfirmSaveAll() {
  discarded_.clear();
  askedAtEnd_ = true;
  for (int i = 0; i < PageControl->PageCount(); ++i) {
    auto* tab = static_cast<TSrcTab*>(PageControl->Pages(i));
    switch (AskToSave(*tab)) {
      case TSaveAnswer::Clean: break;
      case TSaveAnswer::Discarded: discarded_.insert(tab->Edit()); break;
      case TSaveAnswer::Kept: askedAtEnd_ = false; return false;
    }
  }
  return true;
}

void TEditorForm::CloseActiveTab() {
  TSrcTab* tab = ActiveTab();
  if (tab && AskToSave(*tab) != TSaveAnswer::Kept) FreeTab(tab);
}

void TEditorForm::FreeTab(TSrcTab* tab) {
  if (runningEdit_ == tab->Edit()) runningEdit_ = nullptr;
  discarded_.erase(tab->Edit());
  delete tab;
}

// Each modified text nobody decided about is kept, once: an end that comes
// while another is under way writes nothing twice. Standard error names
// each folder that took copies and each text that none took, for an end
// nobody watches (a logout); the next start names the folders.
void TEditorForm::WriteRecoveryCopies() {
  if (std::exchange(recoveryWritten_, true)) return;
  const bool asked = askedAtEnd_ && !endWithoutAsking_;
  std::vector<TRecoveryPlace> places;
  std::vector<std::vector<std::string>> kept;  // the texts each place took
  for (int i = 0; i < PageControl->PageCount(); ++i) {
    TSrcEdit* edit = static_cast<TSrcTab*>(PageControl->Pages(i))->Edit();
    if (!edit->Editor()->Modified || (asked && discarded_.count(edit))) continue;
    if (places.empty()) {
      places = RecoveryPlaces();
      kept.resize(places.size());
    }
    const std::string text = EditorText(*edit->Editor());
    std::string failures;
    const auto took = std::find_if(places.begin(), places.end(), [&](TRecoveryPlace& place) {
      return WriteRecoveryCopy(place, CaptionOf(edit->FileName), text, failures);
    });
    if (took == places.end())
      std::cerr << "The unsaved program " << Quoted(edit->FileName) << " could not be kept: " << failures << '\n';
    else
      kept[static_cast<size_t>(took - places.begin())].push_back(Quoted(edit->FileName));
  }
  for (size_t i = 0; i < places.size(); ++i) {
    if (kept[i].empty()) continue;
    const std::string folder = places[i].Folder().string();
    recoveryFolders_.push_back(folder);
    std::string names;
    for (const std::string& name : kept[i]) names += (names.empty() ? "" : ", ") + name;
    std::cerr << "Unsaved programs were kept in " << Quoted(folder) << ": " << names << '\n';
  }
}
