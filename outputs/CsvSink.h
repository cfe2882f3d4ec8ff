// --format csv: the path records as CSV (RFC 4180): a header row of the keys of
// outputs/PathFields.cpp, then one row per path listing, lines ended by CR LF. An absent value is
// an empty cell; a cell holding a comma, a quote or a line break is quoted, its quotes doubled;
// bytes that are not UTF-8 become U+FFFD, since spreadsheets read the file as UTF-8. A
// classification is the names of its flags, separated by blanks.
#pragma once

#include <string>

#include "OutputSink.h"
#include "Qv_Records.h"

class CsvSink : public OutputSink, public Qv_RecordSink {
public:
  // Writes the header row.
  explicit CsvSink(OutputFile &out);
  // The report text is not written (the library's default would print it).
  void AddText(const StringBase &) override {}
  void AddLink(const StringBase &, const StringBase &, const StringBase &) override {}
  void AddPathRecord(const Qv_PathRecord &path) override;

private:
  void EndRow();

  OutputFile &m_out;
  std::string m_row;
};

// One CSV cell of the bytes: quoted when it needs to be, broken UTF-8 replaced.
void AppendCsvCell(std::string &out, const char *data, size_t size);
