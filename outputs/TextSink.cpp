#include "TextSink.h"

void TextSink::AddText(const StringBase &text) {
  m_out.Write(text.c_str(), text.Length());
  m_out.CheckWritten();
}

// A link is its text: the plain report has nowhere to point to.
void TextSink::AddLink(const StringBase &, const StringBase &text, const StringBase &) {
  TextSink::AddText(text);
}
