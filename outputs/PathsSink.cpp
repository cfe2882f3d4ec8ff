/*
 * Writes each path record as one JSON line, then checks the write.
 */
#include "PathsSink.h"

#include "PathFields.h"

void PathsSink::AddPathRecord(const Qv_PathRecord &path) {
  m_line.clear();
  AppendJsonPathRecord(m_line, path);
  m_line += '\n';
  m_out.Write(m_line);
  m_out.CheckWritten();
}
