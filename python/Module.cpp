// qvreport._core: the extension behind the qvreport package (qvreport/__init__.py), which
// defines the record classes and the Sink base class in Python and registers them here.
#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "Qv_DisplayXml.h"
#include "RecordStream.h"
#include "Report.h"
#include "SinkBridge.h"
#include "Summary.h"
#include "Values.h"

namespace qvpy {

namespace {

// format(): the plain report, every text and link text in call order.
class TextCollector : public Qv_DisplayXml {
public:
  void AddText(const StringBase &text) override { m_text += text.str(); }
  void AddLink(const StringBase &, const StringBase &text, const StringBase &) override {
    // Only the link's visible text reaches the output. The qualified call skips virtual dispatch.
    TextCollector::AddText(text);
  }
  const std::string &Text() const { return m_text; }

private:
  std::string m_text;
};

// The length of the longest prefix of `text` that does not end inside a UTF-8 sequence, so
// that a block decodes as the whole text would.
size_t CompleteUtf8Prefix(const std::string &text) {
  // For example, with € (e2 82 ac) at the end, the full sequence keeps the whole size. A trailing
  // e2 82 returns size-2: 82 is skipped as a continuation, e2 says 3 bytes, and 3 > 2. An empty
  // string returns 0.
  const size_t size = text.size();
  for (size_t back = 1; back <= 4 && back <= size; ++back) {
    const unsigned char byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xc0) == 0x80)
      continue; // a continuation byte: look further back for its lead
    // The lead byte gives the sequence length: 11110xxx means 4, 1110xxxx means 3, 110xxxxx means
    // 2, and anything else means 1. Four continuation bytes in a row fall through and keep the
    // whole size.
    const size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

// format_to(): the text, handed to the file's write() in blocks of about 64 KiB, as bytes for
// a binary file and as str for any other.
class BlockWriter : public Qv_DisplayXml {
public:
  BlockWriter(py::object write, bool binary, DeferredError &error)
      : m_write(std::move(write)), m_binary(binary), m_error(error) {}
  void AddText(const StringBase &text) override {
    m_buffer += text.str();
    // The buffer is flushed only once it reaches 64 KiB, so a block may be a little larger than
    // kBlock.
    if (m_buffer.size() >= kBlock)
      Write(false);
  }
  void AddLink(const StringBase &, const StringBase &text, const StringBase &) override {
    BlockWriter::AddText(text);
  }
  // Writes what is left; after Format() has returned, still without the GIL. What write()
  // raises is kept, as during the formatting.
  void Finish() {
    // Once an exception is kept, nothing more is written: write() has already failed or a signal
    // handler raised.
    if (m_buffer.empty() || m_error.Stopping())
      return;
    try {
      Write(true);
    } catch (const StopFormatting &) {
    }
  }

private:
  static constexpr size_t kBlock = 64u << 10;

  void Write(bool last) {
    // In text mode a trailing partial UTF-8 sequence is held back for the next block, so Text()
    // never decodes half a character. The last block and binary blocks send the whole buffer.
    const size_t size = last || m_binary ? m_buffer.size() : CompleteUtf8Prefix(m_buffer);
    // The GIL is taken only around the Python call; the formatting itself runs without it.
    py::gil_scoped_acquire acquire;
    try {
      const py::object block = m_binary ? py::object(py::bytes(m_buffer.data(), size))
                                        : py::object(qvpy::Text(m_buffer.data(), size));
      m_write(block);
      // A write() implemented in C runs no Python code, so signals are looked at here.
      if (PyErr_CheckSignals() != 0)
        throw py::error_already_set();
    } catch (...) {
      // KeepAndStop() never returns, so after a failed write() the erase below is skipped and the
      // buffer keeps its bytes.
      m_error.KeepAndStop();
    }
    // Only the bytes sent are removed; held-back partial bytes move to the front of the next
    // block.
    m_buffer.erase(0, size);
  }

  py::object m_write;
  bool m_binary;
  DeferredError &m_error;
  std::string m_buffer;
};

// Runs Format() with the GIL released, then raises what a sink kept, or ReportError.
void Format(const std::string &file, Qv_DisplayXml &sink, const Switches &switches,
            DeferredError &error, void (*after)(Qv_DisplayXml &) = nullptr) {
  std::string message;
  bool complete;
  {
    py::gil_scoped_release release;
    // error doubles as the progress listener, which looks for pending signals every 8 MiB read.
    complete = FormatReport(file, sink, switches, message, &error);
    // after() runs while the GIL is still released; BlockWriter::Write() takes it itself.
    if (after)
      after(sink);
  }
  // A kept exception is raised before ReportError. A failure caused by StopFormatting therefore
  // surfaces as the original Python exception, not as the library's message.
  error.RaiseIfAny();
  if (!complete)
    ThrowReportError(message);
}

Switches MakeSwitches(bool hidePhysicalResources, bool hideLocationColumn, bool hideStatistics) {
  Switches switches;
  switches.hidePhysicalResources = hidePhysicalResources;
  switches.hideLocationColumn = hideLocationColumn;
  switches.hideStatistics = hideStatistics;
  return switches;
}

py::str FormatText(const py::object &path, bool hidePhysicalResources, bool hideLocationColumn,
                   bool hideStatistics) {
  const std::string file = OpenableReport(path);
  DeferredError error;
  // The whole text is gathered in memory and converted to str once, after the formatting.
  TextCollector sink;
  Format(file, sink, MakeSwitches(hidePhysicalResources, hideLocationColumn, hideStatistics),
         error);
  return Text(sink.Text());
}

void FormatTo(const py::object &path, const py::object &out, bool hidePhysicalResources,
              bool hideLocationColumn, bool hideStatistics) {
  // This is checked before the path, so a wrong argument fails without touching the file system.
  if (!py::hasattr(out, "write"))
    throw py::type_error("format_to() needs an object with a write() method");
  const py::module_ io = py::module_::import("io");
  // Only these two base classes get bytes; io.TextIOBase objects and any other object with write()
  // get str.
  const bool binary =
      py::isinstance(out, py::make_tuple(io.attr("RawIOBase"), io.attr("BufferedIOBase")));
  const std::string file = OpenableReport(path);
  DeferredError error;
  BlockWriter sink(out.attr("write"), binary, error);
  // What was formatted before a failure has been written when ReportError is raised.
  Format(file, sink, MakeSwitches(hidePhysicalResources, hideLocationColumn, hideStatistics), error,
         [](Qv_DisplayXml &writer) { static_cast<BlockWriter &>(writer).Finish(); });
}

void Run(const py::object &path, const py::object &sink, bool hidePhysicalResources,
         bool hideLocationColumn, bool hideStatistics) {
  // SinkClass() is the class handed over by _register(). The message names the type that was
  // passed.
  if (!py::isinstance(sink, SinkClass()))
    throw py::type_error("run() needs a qvreport.Sink, not " +
                         std::string(py::str(py::type::handle_of(sink).attr("__name__"))));
  const std::string file = OpenableReport(path);
  DeferredError error;
  SinkBridge bridge(sink, error);
  Format(file, bridge, MakeSwitches(hidePhysicalResources, hideLocationColumn, hideStatistics),
         error);
}

py::dict Summary(const py::object &path, long long top) {
  // A negative top is rejected before the size_t cast, which would otherwise turn -1 into a huge
  // count.
  if (top < 0)
    throw py::value_error("top must not be negative");
  const std::string file = OpenableReport(path);
  DeferredError error;
  SummarySink sink(static_cast<size_t>(top));
  // summary() always uses the default switches.
  Format(file, sink, Switches(), error);
  return sink.Document();
}

RecordStream *Stream(const py::object &path, RecordStream::Kind kind) {
  // pybind11 takes ownership of a returned raw pointer by default, so dropping the Python object
  // runs ~RecordStream(), which closes the stream.
  return new RecordStream(OpenableReport(path), kind);
}

} // namespace

} // namespace qvpy

PYBIND11_MODULE(_core, m) {
  namespace py = pybind11;
  using qvpy::RecordStream;
  m.doc() = "The extension behind the qvreport package; import qvreport instead.";
  m.attr("__version__") = QV_REPORT_VERSION;
  qvpy::MakeReportErrorType(m);

  py::class_<RecordStream>(m, "RecordIterator",
                           "An iterator over a report's records (see paths() and constraints()); "
                           "also a context manager that closes it.")
      .def(
          "__iter__", [](RecordStream &stream) -> RecordStream & { return stream; },
          py::return_value_policy::reference_internal, "The iterator itself.")
      .def(
          "__next__",
          [](RecordStream &stream) {
            py::object record = stream.Next();
            // Next() marks the end with a null object, which becomes StopIteration here.
            if (!record)
              throw py::stop_iteration();
            return record;
          },
          "The next record.")
      .def("close", &RecordStream::Close,
           "Stops the formatting and waits for its thread; the iterator then ends.")
      .def(
          "__enter__", [](RecordStream &stream) -> RecordStream & { return stream; },
          py::return_value_policy::reference_internal, "The iterator itself.")
      .def(
          "__exit__",
          [](RecordStream &stream, const py::args &) {
            stream.Close();
            // Returning false lets an exception raised inside the with block propagate after the
            // close.
            return false;
          },
          "Closes the iterator.");

  m.def("_register", &qvpy::RegisterClasses,
        "Hands the package's Python classes to the extension (done once by qvreport on import).");

  const char *const kSwitches =
      "hide_physical_resources: logical instead of physical resource names in the path delay "
      "tables;\nhide_location_column: no location column in them;\nhide_statistics: no design "
      "statistics block.\n\n";
  const char *const kErrors =
      "Raises ReportError when the report cannot be read or parsed (with the library's "
      "message), and the OSError of its cause (FileNotFoundError, ...) when the file cannot be "
      "opened.";

  // py::kw_only() makes the three switches keyword-only, so a positional bool is rejected.
  m.def("format", &qvpy::FormatText, py::arg("path"), py::kw_only(),
        py::arg("hide_physical_resources") = false, py::arg("hide_location_column") = false,
        py::arg("hide_statistics") = false,
        (std::string("The plain-text report of the XML report at `path` (str, bytes or "
                     "os.PathLike), as `qv-report` writes it.\n\n") +
         kSwitches +
         "Bytes of the text that are not valid UTF-8 come back as lone surrogates "
         "(surrogateescape). The parsing runs without the GIL. " +
         kErrors)
            .c_str());

  m.def("format_to", &qvpy::FormatTo, py::arg("path"), py::arg("file"), py::kw_only(),
        py::arg("hide_physical_resources") = false, py::arg("hide_location_column") = false,
        py::arg("hide_statistics") = false,
        (std::string("Writes the plain-text report of `path` to `file`, whose write() receives "
                     "it in blocks of about 64 KiB while the report is read: bytes for a binary "
                     "file (io.RawIOBase, io.BufferedIOBase), str for any other object.\n\n") +
         kSwitches +
         "An exception raised by write() stops the formatting and is raised unchanged; text "
         "formatted before a failure has been written. " +
         kErrors)
            .c_str());

  m.def("run", &qvpy::Run, py::arg("path"), py::arg("sink"), py::kw_only(),
        py::arg("hide_physical_resources") = false, py::arg("hide_location_column") = false,
        py::arg("hide_statistics") = false,
        (std::string("Formats `path` into `sink`, a qvreport.Sink: each method the sink's class "
                     "overrides is called, on this thread, in report order.\n\n") +
         kSwitches +
         "An exception raised by a sink method stops the formatting; run() raises it "
         "unchanged. " +
         kErrors)
            .c_str());

  m.def(
      "paths", [](const py::object &path) { return qvpy::Stream(path, RecordStream::Kind::Paths); },
      py::arg("path"),
      (std::string("An iterator over the PathRecords of `path`, one per path listing in report "
                   "order, with the fields of `qv-report --format paths`.\n\n"
                   "The report is formatted on a thread of its own, at most a few hundred "
                   "records ahead of the reader, without the GIL; closing the iterator (close(), "
                   "a with block, or dropping it) stops that thread. Records delivered before "
                   "a failure come first; ReportError is raised after them. ") +
       kErrors)
          .c_str());

  m.def(
      "constraints",
      [](const py::object &path) { return qvpy::Stream(path, RecordStream::Kind::Constraints); },
      py::arg("path"),
      (std::string("An iterator over the ConstraintRecords of `path`, one per constraint banner "
                   "(each once its listings are over), streamed like paths(). ") +
       kErrors)
          .c_str());

  m.def("summary", &qvpy::Summary, py::arg("path"), py::kw_only(), py::arg("top") = 10,
        (std::string("The document of `qv-report --format summary` as dicts and lists: "
                     "'complete', 'header', 'totals', 'constraints', 'clock_pairs' and "
                     "'worst_paths' (the `top` worst slacks, worst first). Values are as in the "
                     "JSON, with None for null and floats for 'nan' and 'inf'. ") +
         kErrors)
            .c_str());
}
