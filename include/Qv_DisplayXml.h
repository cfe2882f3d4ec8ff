// Qv_DisplayXml: the sink that receives the formatted report, piece by piece.
//
// Derive from it and override the calls you need; every call has a default, so a sink that only
// wants the text overrides AddText alone. The library calls the sink synchronously, on the
// thread that runs Qv_FormatXmlReport::Format(), in report order, and never after Format() has
// returned. The caller owns the sink: the library keeps a pointer to it and never deletes it.
// The StringBase arguments are valid only during the call; copy what you keep.
//
// A call that throws stops the formatting: the exception does not leave Format(), which issues
// an error message and returns false. Throwing is how a sink whose own output failed (a full
// disk, a closed pipe) ends the run early instead of being handed the rest of the report.
#pragma once

#include "Qv_Export.h"
#include "Qv_Messages.h"
#include "StringBase.h"

class Qv_PathData;

class QV_EXPORT Qv_DisplayXml {
public:
  Qv_DisplayXml() = default;
  Qv_DisplayXml(const Qv_DisplayXml &) = default;
  Qv_DisplayXml &operator=(const Qv_DisplayXml &) = default;
  virtual ~Qv_DisplayXml();

  // One piece of report text, carrying its own line breaks. The default writes the text
  // verbatim to standard output.
  virtual void AddText(const StringBase &text);
  // Text that may be rendered as a cross-reference to an object of kind `target` named
  // `object`. The default hands the text to AddText.
  virtual void AddLink(const StringBase &target, const StringBase &text, const StringBase &object);
  // An index entry for the current subtopic; flag is true when it reports a timing error.
  virtual void AddIndex(const StringBase &text, bool flag);
  // An index entry for a warning (type Warning) or information (type Info) message.
  virtual void AddMessageIndex(const StringBase &text, Port_MsgMan::MsgType type);
  // Part of the interface for sinks that build their own index; the library never calls it.
  virtual void AppendIndex(const StringBase &text, bool flag);
  // Starts a navigable subtopic: level 0 report sections, 1 constraints, 2 path groups.
  virtual void BeginSubtopic(const StringBase &title, int level, bool flag);
  // A classified failing or unconstrained path; it lives only for the call, so a sink that
  // keeps it makes its own copy.
  virtual void AddImprovementWizard(const Qv_PathData &path);
};
