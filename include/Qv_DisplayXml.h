// Qv_DisplayXml: the sink that receives the formatted report, piece by piece.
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
