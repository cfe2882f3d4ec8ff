/*
 * Writes each path record as one CSV row. The constructor first writes a header of the field keys
 * in the same index order that PathField reads values, so every cell lines up with its header. A
 * row is built in m_row, and EndRow ends it with CR LF, writes it and checks the write before the
 * next row starts.
 */
#include "CsvSink.h"

#include <cmath>
#include <cstring>

#include "Escaping.h"
#include "PathFields.h"

void AppendCsvCell(std::string &out, const char *data, size_t size) {
  // A cell is quoted only when one of these four bytes appears anywhere in it; any quote inside is
  // then doubled by the loop below, so a"b becomes "a""b".
  const bool quoted = std::memchr(data, ',', size) || std::memchr(data, '"', size) ||
                      std::memchr(data, '\n', size) || std::memchr(data, '\r', size);
  if (quoted)
    out += '"';
  const unsigned char *bytes = reinterpret_cast<const unsigned char *>(data);
  for (size_t i = 0; i < size;) {
    if (bytes[i] < 0x80) {
      if (bytes[i] == '"')
        out += '"';
      out += data[i++];
      continue;
    }
    const size_t length = Utf8SequenceLength(bytes + i, size - i);
    // A byte that starts no valid sequence becomes one U+FFFD, and the scan moves on by a single
    // byte, so the bytes A, 0xFF, B give A, U+FFFD, B.
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    out.append(data + i, length);
    i += length;
  }
  if (quoted)
    out += '"';
}

CsvSink::CsvSink(OutputFile &out) : m_out(out) {
  for (size_t i = 0; i < kPathFieldCount; ++i) {
    if (i)
      m_row += ',';
    m_row += PathFieldKey(i);
  }
  EndRow();
}

void CsvSink::AddPathRecord(const Qv_PathRecord &path) {
  std::string flags;
  for (size_t i = 0; i < kPathFieldCount; ++i) {
    if (i)
      m_row += ',';
    const FieldValue value = PathField(path, i);
    switch (value.kind) {
    // An absent value writes nothing, so only the separating commas mark its cell.
    case FieldValue::Absent:
      break;
    case FieldValue::Text:
      AppendCsvCell(m_row, value.text, value.size);
      break;
    case FieldValue::Number:
      AppendShortestNumber(m_row, value.number);
      break;
    case FieldValue::Integer:
      m_row += std::to_string(value.integer);
      break;
    case FieldValue::Boolean:
      m_row += value.boolean ? "true" : "false";
      break;
    case FieldValue::Classification:
      AppendFlagNames(m_row, *value.classification, ' ');
      break;
    }
  }
  EndRow();
}

void CsvSink::EndRow() {
  m_row += "\r\n";
  m_out.Write(m_row);
  m_row.clear();
  m_out.CheckWritten();
}
