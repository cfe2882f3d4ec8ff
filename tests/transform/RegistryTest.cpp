/*
 * Checks the table that maps element names to handler member functions. Constructing formatters
 * fills the process-wide registry once. Every section element a formatter knows has an entry.
 * Lookup matches names exactly. Elements that are unknown or that have no-op handlers send nothing
 * to the sink.
 */
#include <gtest/gtest.h>

#include "HandlerRegistry.h"
#include "Qv_TransformXml.h"
#include "RecordingSink.h"

namespace {

// The registry is one instance for the whole process, so the fill count stays 1 however many
// formatters were built before this test or are built in it.
TEST(Registry, HoldsTheWholeVocabularyFilledOncePerProcess) {
  RecordingSink sink;
  Qv_FormatOptions options;
  Qv_TransformXml first("a.xml", &sink, &options);
  Qv_TransformXml second("b.xml", &sink, &options);
  EXPECT_EQ(189u, HandlerRegistry::Instance().Size());
  EXPECT_EQ(1, HandlerRegistry::Instance().FillCount());
}

TEST(Registry, EverySectionHasAHandler) {
  // The subclass only exposes the protected list of section element names. It is built with a null
  // sink and null options because only construction is needed here.
  struct Sections : Qv_TransformXml {
    Sections() : Qv_TransformXml("a.xml", nullptr, nullptr) {}
    using Qv_TransformXml::m_sectionElements;
  } formatter;
  EXPECT_EQ(30u, formatter.m_sectionElements.size());
  for (const Xml_String &name : formatter.m_sectionElements)
    EXPECT_NE(nullptr, HandlerRegistry::Instance().Find(name.c_str())) << name.c_str();
}

TEST(Registry, LookupIsExactAndCaseSensitive) {
  RecordingSink sink;
  Qv_FormatOptions options;
  Qv_TransformXml formatter("a.xml", &sink, &options);
  const HandlerRegistry &registry = HandlerRegistry::Instance();
  // Find returns member-function pointers, and several unrelated names share the same one, as
  // olPathRpt and olReport both do here.
  EXPECT_EQ(&Qv_TransformXml::olDescend, registry.Find("olPathRpt"));
  EXPECT_EQ(&Qv_TransformXml::olDescend, registry.Find("olReport"));
  EXPECT_EQ(&Qv_TransformXml::olClock, registry.Find("olClock"));
  EXPECT_EQ(&Qv_TransformXml::olNoop, registry.Find("olSlack"));
  EXPECT_EQ(nullptr, registry.Find("olpathrpt"));
  EXPECT_EQ(nullptr, registry.Find("olPathRpt "));
  EXPECT_EQ(nullptr, registry.Find("olUnknownThing"));
  EXPECT_EQ(nullptr, registry.Find(""));
}

// The run succeeds and the sink gets no call at all, whether an element is unknown (olMystery),
// has a no-op handler (olSlack), or sits outside any path report.
TEST(Registry, UnknownAndNoOpElementsProduceNothing) {
  FormatResult result = FormatXml("<olReport><olBody><olPathRpt><olMystery>text</olMystery>"
                                  "<olClock>c</olClock><olSlack>1</olSlack></olPathRpt>"
                                  "<olClkTbl>t</olClkTbl></olBody></olReport>");
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.sink.calls.empty());
}

} // namespace
