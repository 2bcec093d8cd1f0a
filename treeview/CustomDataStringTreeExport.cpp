// The text tree's content as an HTML table, an RTF table and separated
// text, with the columns and the tree's indentation; the clipboard and drag
// formats are rendered from these. OnPaintText is fired for every cell as
// when painting, so per-cell fonts and colours are exported.

#include <cmath>
#include <cstdio>

#include "runtime/HtmlText.h"
#include "runtime/Utf16.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/gdi/Canvas.h"
#include "treeview/CustomDataStringTree.h"
#include "treeview/DTHeader.h"
#include "treeview/DataTreeOptions.h"
#include "treeview/DataTransferResults.h"

namespace {

// Rows of the HTML and the separated text both end in this pair; the separated text passes it
// through its convert function first, so that it also fits UTF-16.
constexpr const char* LineBreak = "\r\n";
// The separator of "CSV": the program writes its numbers with "." whatever the locale.
constexpr char CsvSeparator = ',';

// The buffer takes 255 characters and the closing zero, and snprintf cuts off what goes beyond, so
// only short pieces belong here. The values travel as C variadic arguments, which is why strings
// are passed with c_str().
std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// ColorToRGB comes first because a TColor may be a system colour such as clBtnFace, which has no
// red, green and blue bytes of its own. Red 255, green 128 and blue 0 give "#FF8000".
std::string HtmlColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return Format("#%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// A font as a CSS rule: named (".default{font: ...;}") or as a style attribute.
std::string HtmlFontStyle(const std::string& name, const TFont& font) {
  std::string style = name.empty() ? " style=\"{font:" : "." + name + "{font:";
  if (font.Style() & fsUnderline) style += " underline";
  if (font.Style() & fsItalic) style += " italic";
  if (font.Style() & fsBold) style += " bold";
  style += Format(" %dpt \"%s\";", font.Size(), font.Name().c_str());
  style += "color:" + HtmlColor(font.Color()) + ";}";
  if (name.empty()) style += "\"";
  return style;
}

// Right-to-left cells mirror their alignment.
TAlignment EffectiveAlignment(TAlignment alignment, bool rightToLeft) {
  if (!rightToLeft || alignment == taCenter) return alignment;
  return alignment == taLeftJustify ? taRightJustify : taLeftJustify;
}

// The dir attribute follows the cell's own reading direction, while the align value is the
// mirrored one: a left-justified right-to-left cell yields dir="rtl" with align=right.
std::string HtmlAlignment(TAlignment alignment, bool rightToLeft) {
  std::string text = rightToLeft ? " dir=\"rtl\"" : "";
  switch (EffectiveAlignment(alignment, rightToLeft)) {
    case taRightJustify: return text + " align=right";
    case taCenter: return text + " align=center";
    default: return text + " align=left";
  }
}

// Left needs no control word, since it is what \pard resets a paragraph to.
std::string RtfAlignment(TAlignment alignment, bool rightToLeft) {
  switch (EffectiveAlignment(alignment, rightToLeft)) {
    case taRightJustify: return "\\qr";
    case taCenter: return "\\qc";
    default: return "";
  }
}

// A copy of the font's look, taken because a paint handler changes the canvas font in place. The
// defaulted comparison covers each field, so a field added here takes part in it without further
// work.
struct TFontState {
  std::string Name;
  int Height;
  TFontStyles Style;
  TColor Color;
  explicit TFontState(const TFont& font)
      : Name(font.Name()), Height(font.Height()), Style(font.Style()), Color(font.Color()) {}
  bool operator==(const TFontState&) const = default;
};

// The RTF document being built: its font and colour tables and the current run settings.
class TRtfWriter {
public:
  void Append(const std::string& text) { body_ += text; }

  // Writes one text with its font. Underline, italic and bold are switched on before the text and
  // off after it, so they never reach the next run; font, colour and size stay in force and are
  // written again only on a change. An empty text writes nothing and adds nothing to the tables.
  void TextRun(const std::string& text, const TFont& font) {
    if (text.empty()) return;
    const TFontStyles style = font.Style();
    if (style & fsUnderline) body_ += "\\ul";
    if (style & fsItalic) body_ += "\\i";
    if (style & fsBold) body_ += "\\b";
    SwitchTo(fonts_, currentFont_, font.Name(), "\\f", 0);
    // The base is 1 because the colour table opens with an empty entry, the automatic colour: the
    // first colour stored here, at index 0, is addressed as \cf1. Fonts have no such entry and
    // count from 0.
    SwitchTo(colors_, currentColor_, ColorToRGB(font.Color()), "\\cf", 1);
    if (font.Size() != currentSize_) {
      currentSize_ = font.Size();
      // RTF counts font sizes in half points, so 9 points become \fs18.
      body_ += "\\fs" + std::to_string(2 * currentSize_);
    }
    // The space ends the control word before it and is not part of the text.
    body_ += ' ';
    for (char16_t unit : DecodeUtf8(text))
      body_ += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "\\'3f";
    if (style & fsUnderline) body_ += "\\ul0";
    if (style & fsItalic) body_ += "\\i0";
    if (style & fsBold) body_ += "\\b0";
  }

  // Puts the tables in front of the body. They fill up while runs are written, so this has to be
  // called after the last run. A font's place in the table must equal its index in fonts_, as the
  // body already refers to it by that number.
  std::string Document() const {
    std::string document = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1043{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) document += "{\\f" + std::to_string(i) + " " + fonts_[i] + ";}";
    document += "}{\\colortbl;";
    for (TColor color : colors_)
      document += Format("\\red%d\\green%d\\blue%d;", GetRValue(color), GetGValue(color), GetBValue(color));
    return document + "}" + body_ + "}";
  }

private:
  // A value new to its table is added and always written; a known one only when it is not the current one.
  template <class Value>
  void SwitchTo(std::vector<Value>& table, int& current, const Value& value, const char* control, int base) {
    // The position found doubles as the table index; for a missing value it equals the old size,
    // which is exactly where push_back then puts it.
    const auto found = std::find(table.begin(), table.end(), value);
    const int index = static_cast<int>(found - table.begin());
    if (found == table.end()) {
      table.push_back(value);
    } else if (index == current) {
      return;
    }
    current = index;
    body_ += control + std::to_string(index + base);
  }

  std::string body_;
  std::vector<std::string> fonts_;
  std::vector<TColor> colors_;
  int currentFont_ = -1;
  int currentColor_ = -1;
  int currentSize_ = -1;
};

}  // namespace

// The offsets count bytes from the start of the header, so they are worked out from the string
// sizes before html is overwritten.
void WrapHtmlForClipboard(std::string& html) {
  static const std::string Prefix =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"
      "<html><head><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head><body>"
      "<!--StartFragment-->";
  static const std::string Suffix = "<!--EndFragment--></body></html>";
  // The length of the header formatted below: lines of 13, 20, 18, 24 and 22 bytes, line breaks
  // included, make 97. The numbers are padded to eight digits to keep that length the same for
  // differing contents; a change to the header's wording must change this value too.
  constexpr size_t HeaderLength = 97;
  const size_t startFragment = HeaderLength + Prefix.size();
  const size_t endFragment = startFragment + html.size();
  const size_t endHtml = endFragment + Suffix.size();
  html = Format("Version:1.0\r\nStartHTML:%.8zu\r\nEndHTML:%.8zu\r\nStartFragment:%.8zu\r\nEndFragment:%.8zu\r\n",
                HeaderLength, endHtml, startFragment, endFragment) +
         Prefix + html + Suffix;
}

// ---- Sources and columns -----------------------------------------------------------------

TNodeArray TCustomDataStringTree::ContentNodes(TContentSource source) {
  // The nodes are gathered before anything is written because the exports need the deepest level
  // for their first row. The list holds node pointers, so event handlers must not delete nodes
  // while an export runs.
  TNodeArray nodes;
  const auto collect = [&](PDataNode (TBaseDataTree::*first)(), PDataNode (TBaseDataTree::*next)(PDataNode)) {
    for (PDataNode node = (this->*first)(); node; node = (this->*next)(node)) nodes.push_back(node);
  };
  switch (source) {
    case txInitialized:
      for (PDataNode node = FirstInitializedNode(); node; node = NextInitializedNode(node)) nodes.push_back(node);
      break;
    case txSelected: collect(&TBaseDataTree::FirstSelectedNode, &TBaseDataTree::NextSelectedNode); break;
    case txCutCopySet: collect(&TBaseDataTree::FirstCutCopyNode, &TBaseDataTree::NextCutCopyNode); break;
    case txVisible: collect(&TBaseDataTree::FirstVisibleNode, &TBaseDataTree::NextVisibleNode); break;
    // This is where txAll ends up: a walk through the whole tree in order, collapsed branches
    // included.
    default: collect(&TBaseDataTree::FirstRootNode, &TBaseDataTree::NextNodeInOrder); break;
  }
  return nodes;
}

std::vector<TColumnIndex> TCustomDataStringTree::ExportColumns() {
  std::vector<TColumnIndex> columns;
  for (TDataTreeColumn* column : Header().Columns().VisibleColumnsArray()) columns.push_back(column->Index());
  // ColumnNone stands in only when the header has no columns at all. With columns that are all
  // hidden the list stays empty, and the rows are exported without cells.
  if (!Header().HasColumns()) columns.push_back(ColumnNone);
  return columns;
}

namespace {

// The root's children set the scale: for a list without nodes, or with top-level nodes only, no
// extra indentation columns are made.
int MaxLevelOf(TBaseDataTree& tree, const TNodeArray& nodes) {
  int level = 0;
  for (PDataNode node : nodes) level = std::max(level, static_cast<int>(tree.NodeLevel(node)));
  return level;
}

}  // namespace

// Leaves the canvas with the font the cell is painted in, so it must run before canvas.Font() is
// read for that cell. The font is first set back to the tree's, which keeps a change made for one
// cell from leaking into the next and gives the comparison its starting point.
bool TCustomDataStringTree::PrepareExportCell(TCanvas& canvas, PDataNode node, TColumnIndex column) {
  UseTreeFont(canvas);
  const TFontState before(canvas.Font());
  FirePaintText(node, canvas, ttNormal, column);
  return !(TFontState(canvas.Font()) == before);
}

// ---- HTML ---------------------------------------------------------------------------------

std::string TCustomDataStringTree::ExportHtml(TContentSource source, const std::string& caption) {
  const TNodeArray nodes = ContentNodes(source);
  const int maxLevel = MaxLevelOf(*this, nodes);
  const std::vector<TColumnIndex> columns = ExportColumns();
  TDataTreeColumns& allColumns = Header().Columns();
  // The canvas only carries fonts between the paint handler and the export; nothing of the table
  // is drawn by this code.
  TCanvas& canvas = MeasuringCanvas(Canvas());
  const std::string cellPadding = Format("padding-left:%dpx;padding-right:%dpx;", Margin(), Margin());
  std::string attributes = " ";
  if (!caption.empty()) attributes += "caption=\"" + EscapeHtml(caption) + "\"";
  if (BorderStyle() == bsSingle) attributes += " border=\"1\" frame=box";
  const TDTPaintOptions paint = TreeOptions().PaintOptions();
  const std::string lineStyle = LineStyle() == lsSolid ? "solid;" : "dotted;";

  std::string html = "<style type=\"text/css\">";
  html += LineBreak;
  html += HtmlFontStyle("default", Font()) + LineBreak;
  html += HtmlFontStyle("header", Header().Font()) + LineBreak;
  html += paint.Contains(toShowHorzGridLines)
              ? ".noborder{border-style:" + lineStyle + " border-bottom:1;border-left:0;border-right:0; border-top:0;"
              : std::string(".noborder{border-style:none;");
  html += cellPadding + "}" + LineBreak;
  html += ".normalborder {border-top:none; border-left:none; ";
  html += paint.Contains(toShowVertGridLines) ? "border-right:1 " + lineStyle : std::string("border-right:none;");
  html += paint.Contains(toShowHorzGridLines) ? "border-bottom:1 " + lineStyle : std::string("border-bottom:none;");
  html += cellPadding + "}</style>" + LineBreak;
  html += "<table class=\"default\" bgcolor=" + HtmlColor(Color()) + attributes +
          " cellspacing=\"0\" cellpadding=" + std::to_string(Margin()) + ">" + LineBreak;

  const TColumnIndex mainColumn = Header().MainColumn();
  if (Header().HasColumns()) {
    html += "<tr class=\"header\" style=\"" + cellPadding + "\">" + LineBreak;
    for (TColumnIndex index : columns) {
      const TDataTreeColumn& column = allColumns.ColumnAt(index);
      html += "<th height=\"" + std::to_string(Header().Height()) + "px\"" +
              HtmlAlignment(column.Alignment(), column.ReadsRightToLeft());
      // The main column spans one table column per indentation level plus one for the text. With a
      // deepest level of 3 its heading spans 4.
      if (index == mainColumn && maxLevel > 0) html += " colspan=\"" + std::to_string(maxLevel + 1) + "\"";
      html += " bgcolor=" + HtmlColor(clBtnFace) + " width=\"" + std::to_string(column.Width()) + "px\">" +
              EscapeHtml(column.Text()) + "</th>";
    }
    html += "</tr>";
    html += LineBreak;
  }

  for (PDataNode node : nodes) {
    const int level = static_cast<int>(NodeLevel(node));
    const std::string height = std::to_string(NodeRowHeight(node));
    html += " <tr class=\"default\">";
    html += LineBreak;
    for (TColumnIndex index : columns) {
      const bool fontChanged = PrepareExportCell(canvas, node, index);
      const TDataTreeColumn* column = index == ColumnNone ? nullptr : &allColumns.ColumnAt(index);
      // A column that does not take its parent's colour has its background written on its cells;
      // elsewhere the table's bgcolor shows through.
      const bool ownColor = column && !column->Options().Contains(coParentColor);
      if (index == mainColumn) {
        // One empty cell per level forms the indentation. Without an own colour only the first
        // states the row height, as one cell is enough to set it for the row.
        for (int i = 0; i < level; ++i) {
          if (ownColor)
            html += "<td class=\"noborder\" width=\"" + std::to_string(Indent()) + "\" height=\"" + height +
                    "px\" bgcolor=" + HtmlColor(column->Color()) + ">&nbsp;</td>";
          else
            html += i == 0 ? " <td height=\"" + height + "px\">&nbsp;</td>" : std::string(" <td>&nbsp;</td>");
        }
      }
      html += fontChanged ? " <td class=\"normalborder\" " + HtmlFontStyle("", canvas.Font()) + " height=\"" + height
                          : " <td class=\"normalborder\"  height=\"" + height;
      html += "px\"";
      html += column ? HtmlAlignment(column->Alignment(), column->ReadsRightToLeft())
                     : HtmlAlignment(Alignment(), ReadsRightToLeft(ColumnNone));
      // The text cell takes the table columns its indentation left over, so that every row adds up
      // to the heading's span. With a deepest level of 3, a node on level 1 has one empty cell and
      // a text cell spanning 3, together 4; a node on level 3 has three empty cells and needs no
      // colspan.
      if (index == mainColumn && maxLevel > 0 && level < maxLevel)
        html += " colspan=\"" + std::to_string(maxLevel - level + 1) + "\"";
      if (ownColor) html += " bgcolor=" + HtmlColor(column->Color());
      html += ">" + EscapeHtml(CellText(node, index)) + "</td>";
    }
    html += " </tr>";
    html += LineBreak;
  }
  return html + "</table>";
}

// ---- RTF ----------------------------------------------------------------------------------

std::string TCustomDataStringTree::ExportRtf(TContentSource source) {
  const TNodeArray nodes = ContentNodes(source);
  const std::vector<TColumnIndex> columns = ExportColumns();
  TDataTreeColumns& allColumns = Header().Columns();
  TCanvas& canvas = MeasuringCanvas(Canvas());
  const TColumnIndex mainColumn = Header().MainColumn();
  const auto alignmentOf = [&](TColumnIndex index) {
    if (index == ColumnNone) return RtfAlignment(Alignment(), ReadsRightToLeft(ColumnNone));
    const TDataTreeColumn& column = allColumns.ColumnAt(index);
    return RtfAlignment(column.Alignment(), column.ReadsRightToLeft());
  };

  TRtfWriter rtf;
  rtf.Append("\\uc1\\trowd\\trgaph70");
  if (Header().HasColumns()) {
    int right = 0;
    for (TColumnIndex index : columns) {
      right += allColumns.ColumnAt(index).Width();
      // \cellx wants the cell's right edge from the row's start in twips, 1440 to the inch. Pixels
      // are summed first and rounded last, so rounding errors do not add up: at 96 pixels per
      // inch, columns of 100 and 50 pixels end at 1500 and 2250.
      rtf.Append("\\cellx" + std::to_string(std::lrint(right * 1440.0 / TFont::PixelsPerInch)));
    }
    rtf.Append("\\pard\\intbl");
    for (TColumnIndex index : columns) {
      rtf.Append(alignmentOf(index));
      rtf.TextRun(allColumns.ColumnAt(index).Text(), Header().Font());
      rtf.Append("\\cell");
    }
    rtf.Append("\\row");
  } else {
    rtf.Append("\\cellx" + std::to_string(std::lrint(ClientWidth() * 1440.0 / TFont::PixelsPerInch)));
  }
  for (PDataNode node : nodes) {
    const int level = static_cast<int>(NodeLevel(node));
    for (TColumnIndex index : columns) {
      // \pard clears the paragraph settings of the cell before, so its alignment does not carry
      // over into this one.
      rtf.Append("\\pard\\intbl" + alignmentOf(index));
      PrepareExportCell(canvas, node, index);
      if (index == mainColumn) {
        for (int i = 0; i < level; ++i) rtf.Append("\\tab");
        if (level > 0) rtf.Append(" ");
      }
      rtf.TextRun(CellText(node, index), canvas.Font());
      rtf.Append("\\cell");
    }
    rtf.Append("\\row");
  }
  // Closes the table with an ordinary paragraph outside it.
  rtf.Append("\\pard\\par");
  return rtf.Document();
}

// ---- Text ----------------------------------------------------------------------------------

namespace {

// A separator or line break inside a field would otherwise split it into two fields or rows. With
// quoteQuotes a quote alone is reason enough: a"b becomes "a""b" then, and stays a"b without it.
template <class TText>
bool NeedsQuotes(const TText& text, typename TText::value_type separator, bool quoteQuotes) {
  for (auto c : text)
    if (c == separator || c == '\r' || c == '\n' || (quoteQuotes && c == '"')) return true;
  return false;
}

// A field that holds the separator or a line break goes in double quotes, its own quotes doubled.
template <class TText>
TText QuotedField(const TText& text, typename TText::value_type separator, bool quoteQuotes) {
  if (!NeedsQuotes(text, separator, quoteQuotes)) return text;
  TText quoted(1, '"');
  for (auto c : text) {
    quoted += c;
    if (c == '"') quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

// Indentation is expressed in empty fields: the main column takes maxLevel extra fields, split
// before and after the text by the node's level, so that later columns line up. With a deepest
// level of 2, a node on level 1 gets one separator before its text and one after it, then the one
// that leads to the next column.
template <class TText>
TText TCustomDataStringTree::ExportSeparated(TContentSource source, typename TText::value_type separator,
                                            bool quoteQuotes, TText (*convert)(const std::string&)) {
  const TNodeArray nodes = ContentNodes(source);
  const int maxLevel = MaxLevelOf(*this, nodes);
  const std::vector<TColumnIndex> columns = ExportColumns();
  const TColumnIndex mainColumn = Header().MainColumn();
  const TText pad(static_cast<size_t>(maxLevel), separator);
  const TText lineBreak = convert(LineBreak);
  TCanvas& canvas = MeasuringCanvas(Canvas());
  TText text;
  if (Header().HasColumns()) {
    for (size_t i = 0; i < columns.size(); ++i) {
      text += convert(Header().Columns().ColumnAt(columns[i]).Text());
      if (i + 1 < columns.size()) {
        if (columns[i] == mainColumn) text += pad;
        text += separator;
      }
    }
    text += lineBreak;
  }
  for (PDataNode node : nodes) {
    const auto level = static_cast<size_t>(NodeLevel(node));
    for (size_t i = 0; i < columns.size(); ++i) {
      PrepareExportCell(canvas, node, columns[i]);
      const bool main = columns[i] == mainColumn;
      if (main) text += pad.substr(0, level);
      text += QuotedField(convert(CellText(node, columns[i])), separator, quoteQuotes);
      // maxLevel was taken over these same nodes, so the unsigned subtraction does not drop below
      // zero as long as handlers leave the levels alone.
      if (main && Header().HasColumns()) text += pad.substr(0, static_cast<size_t>(maxLevel) - level);
      if (i + 1 < columns.size()) text += separator;
    }
    text += lineBreak;
  }
  return text;
}

std::string TCustomDataStringTree::ExportText(TContentSource source, char separator) {
  return ExportSeparated<std::string>(source, separator, true, [](const std::string& text) { return text; });
}

std::u16string TCustomDataStringTree::ExportUnicodeText(TContentSource source, char16_t separator) {
  return ExportSeparated<std::u16string>(source, separator, false,
                                         [](const std::string& text) { return DecodeUtf8(text); });
}

// The terminator is added even to an empty text, so an empty result means an unknown format and
// nothing else.
std::vector<uint8_t> TCustomDataStringTree::RenderContentToGlobal(UINT format, TContentSource source) {
  std::string bytes;
  if (format == CF_TEXT) {
    bytes = ExportText(source, '\t');
  } else if (format == CF_UNICODETEXT) {
    // Each unit is written low byte first, the order CF_UNICODETEXT has on Windows. The zero byte
    // after the loop and the one shared by all formats together make the 16-bit terminator.
    for (char16_t unit : ExportUnicodeText(source, u'\t')) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    bytes += '\0';
  } else {
    const std::string name = GetClipboardFormatName(format);
    if (name == "CSV") {
      bytes = ExportText(source, CsvSeparator);
    } else if (name == "Rich Text Format" || name == "Rich Text Format Without Objects") {
      bytes = ExportRtf(source);
    } else if (name == "HTML Format") {
      bytes = ExportHtml(source);
      WrapHtmlForClipboard(bytes);
    } else {
      return {};
    }
  }
  bytes += '\0';
  return {bytes.begin(), bytes.end()};
}

HRESULT TCustomDataStringTree::RenderTreeData(const TFormatEtc& format, TStgMedium& medium, bool forClipboard) {
  // The base gets the first try, and its result code is kept to be returned when the format is not
  // one of the text formats either.
  const HRESULT result = TBaseDataTree::RenderTreeData(format, medium, forClipboard);
  if (result == S_OK) return result;
  try {
    std::vector<uint8_t> block = RenderContentToGlobal(format.Format, forClipboard ? txCutCopySet : txSelected);
    if (block.empty()) return result;
    medium.Tymed = TYMED_HGLOBAL;
    medium.HGlobal = std::make_shared<std::vector<uint8_t>>(std::move(block));
    return S_OK;
  } catch (...) {
    medium.Release();
    return E_FAIL;
  }
}
