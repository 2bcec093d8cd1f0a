/*
 * Publishes the renderer's options to scripts as typed properties, and three routines next to
 * them. A script's write passes through a registered setter lambda to SetOption, which stores into
 * the live options and ends in Changed; Clear and EndUpdate end there too. Changed alone decides
 * whether the window is shown, repainted or, while Updating is set, left alone.
 */
#include "shell/Graph2DInt.h"

#include <cstdint>
#include <functional>

#include "engine/Tarnscript.h"
#include "graphics/XGraph.h"
#include "runtime/Exceptions.h"
#include "runtime/HostTypes.h"
#include "runtime/PublishedProperties.h"
#include "shell/GraphForm.h"

template <class TValue>
void TGraph2DInt::SetOption(TValue TXGOptions::*option, TValue value) {
  TValue& stored = Options().*option;
  if (stored == value) return;
  stored = value;
  Changed();
}

namespace {

// Values cross as bare ordinals and RegisterEnum casts them straight to the option's enumeration,
// so the names must stand in the order of its enumerators.
const THostType AxesKindType = HostEnumType("TAxesKind", {"akFrame", "akAxes"});
const THostType CoordSysType = HostEnumType("TCoordSys", {"csLinear", "csLinLog", "csLogLin", "csLogLog", "csPolar"});

using TStringOption = std::string TXGOptions::*;
using TSwitchOption = bool TXGOptions::*;

// Both lambdas hold the member pointer by value, so they stay valid after this call; a read
// returns a copy of the string.
void RegisterString(const THostClass& host, const char* name, TStringOption option) {
  Typed(RegisterStringProperty<TGraph2DInt>(
            name, [option](TGraph2DInt& graph) { return graph.Options().*option; },
            [option](TGraph2DInt& graph, const std::string& value) { graph.SetOption(option, value); }),
        host, HostStringType);
}

// Any nonzero ordinal stores true. The comparison also hands SetOption a bool; a 64-bit value
// would not match the option's type in template deduction.
void RegisterSwitch(const THostClass& host, const char* name, TSwitchOption option) {
  Typed(RegisterOrdinalProperty<TGraph2DInt>(
            name, [option](TGraph2DInt& graph) -> std::int64_t { return graph.Options().*option; },
            [option](TGraph2DInt& graph, std::int64_t value) { graph.SetOption(option, value != 0); }),
        host, HostBooleanType);
}

// The engine hands over only members of the property's own enumeration.
template <class TEnum>
void RegisterEnum(const THostClass& host, const char* name, TEnum TXGOptions::*option, const THostType& type) {
  Typed(RegisterOrdinalProperty<TGraph2DInt>(
            name, [option](TGraph2DInt& graph) -> std::int64_t { return graph.Options().*option; },
            [option](TGraph2DInt& graph, std::int64_t value) { graph.SetOption(option, static_cast<TEnum>(value)); }),
        host, type);
}

void RegisterGraph2D() {
  const THostClass& host = RegisterHostClassOf<TGraph2DInt>("TGraph2DInt", &HostTarnClientClass());
  RegisterString(host, "Title", &TXGOptions::Title);
  RegisterString(host, "TitleX", &TXGOptions::TitleX);
  RegisterString(host, "TitleY", &TXGOptions::TitleY);
  RegisterSwitch(host, "Legend", &TXGOptions::Legend);
  RegisterSwitch(host, "LabelsX", &TXGOptions::LabelsX);
  RegisterSwitch(host, "LabelsY", &TXGOptions::LabelsY);
  RegisterSwitch(host, "GridX", &TXGOptions::GridX);
  RegisterSwitch(host, "GridY", &TXGOptions::GridY);
  RegisterSwitch(host, "MinorGridX", &TXGOptions::MinorGridX);
  RegisterSwitch(host, "MinorGridY", &TXGOptions::MinorGridY);
  RegisterEnum(host, "AxesKind", &TXGOptions::AxesKind, AxesKindType);
  RegisterEnum(host, "CoordSys", &TXGOptions::CoordSys, CoordSysType);
}

// These numbers are registered in TarnExports and come back as the index in TarnExecs, so both
// must use the same ones.
enum TGraph2DRoutine { grClear, grBeginUpdate, grEndUpdate };

}  // namespace

TGraph2DInt::TGraph2DInt(TGraphForm* Form) : Form(Form) {
  // The static's initialiser runs for the first object only, so later ones do not register the
  // class again.
  static const bool registered = (RegisterGraph2D(), true);
  (void)registered;
  // Options and Changed follow Form without a nil test.
  QASSERT(Form, "Assertion failure");
}

void TGraph2DInt::TarnExports(ITarnscript& engine) {
  engine.AddClientFunction(grClear, "procedure Clear");
  engine.AddClientFunction(grBeginUpdate, "procedure BeginUpdate");
  engine.AddClientFunction(grEndUpdate, "procedure EndUpdate");
}

TVariant TGraph2DInt::TarnExecs(int index, std::span<const TVariant> args) {
  switch (index) {
    case grClear:
      Form->Graph->Clear();
      // Between BeginUpdate and EndUpdate the data goes at once, but the repaint waits.
      Changed();
      break;
    case grBeginUpdate: BeginUpdate(); break;
    case grEndUpdate: EndUpdate(); break;
  }
  return TTarnClient::TarnExecs(index, args);
}

TXGOptions& TGraph2DInt::Options() const { return Form->Graph->Options; }

// An empty graph is repainted too, so that Clear takes the old picture off
// the screen; only a graph with data opens the window.
void TGraph2DInt::Changed() {
  if (Updating) return;
  if (Form->Graph->Count() > 0)
    Form->ShowGraph();
  else
    Form->RepaintGraph();
}

// A flag, not a depth: after two calls, the first EndUpdate repaints and the second does nothing.
void TGraph2DInt::BeginUpdate() { Updating = true; }

void TGraph2DInt::EndUpdate() {
  if (!Updating) return;
  // Cleared before Changed, which would otherwise return at its first test and leave the stored
  // writes unpainted.
  Updating = false;
  Changed();
}
