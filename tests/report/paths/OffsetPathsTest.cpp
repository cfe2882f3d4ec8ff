#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathsTestSupport.h"

namespace {

// The lines after the headline of an offset path, up to its first table or closing rule.
TEST(OffsetPaths, KindAndValuesChooseTheLines) {
  const std::string kMin = " olDataPathType=\"olDataPathMinDelay\"";
  const std::string kValues =
      "<olSlack>-0.1</olSlack><olOff>2</olOff><olClkUncert>0.05</olClkUncert>";
  const std::string kGuaranteed = "<olGuarInSetup>1.25</olGuarInSetup>";
  const struct {
    std::string xml, lines;
  } cases[] = {
      // Only the clock the offset refers to has a line, and there is no skew line.
      {R"(<olConstOffIn><olSlack>0.62</olSlack><olSrc BELType="PAD">din</olSrc>
          <olDest BELType="FF">cap_2</olDest><olOff>3.0</olOff><olClkUncert>0.08</olClkUncert>
          <olClkSkew>0.3</olClkSkew><olDataPath><olLogLvls>1</olLogLvls><olTotDel>2.4</olTotDel>
          <olSrcClk>other</olSrcClk><olDestClk olEdge="olRising" olArriveTime="0">sys_clk</olDestClk>
          <olSrc>din</olSrc><olDest>cap_2</olDest></olDataPath>
          <olClkPath><olLogLvls>2</olLogLvls><olTotDel>1.1</olTotDel></olClkPath></olConstOffIn>)",
       "  Source:               din (PAD)\n"
       "  Destination:          cap_2 (FF)\n"
       "  Destination Clock:    sys_clk rising at 0.000ns\n"
       "  Requirement:          3.000ns\n"
       "  Data Path Delay:      2.400ns (Levels of Logic = 1)\n"
       "  Clock Path Delay:     1.100ns (Levels of Logic = 2)\n"
       "  Clock Uncertainty:    0.080ns\n"
       "\n"
       "  Data Path: din to cap_2\n"},
      // A hold offset without a duration has no requirement.
      {"<olConstOffIn" + kMin + " olDurationNotSpecified=\"true\">" + kValues + "</olConstOffIn>",
       "  Clock Uncertainty:    0.050ns\n" + std::string(kRule)},
      // A guaranteed hold time already includes the uncertainty.
      {"<olConstOffIn" + kMin + ">" + kValues + kGuaranteed + "</olConstOffIn>",
       "  Requirement:          2.000ns\n"
       "  Input Hold:           1.250ns (Guaranteed Pin-to-Pin)\n" +
           std::string(kRule)},
      {"<olConstOffIn>" + kValues + kGuaranteed + "</olConstOffIn>",
       "  Requirement:          2.000ns\n"
       "  Input Setup:          1.250ns (Guaranteed Pin-to-Pin)\n"
       "  Clock Uncertainty:    0.050ns\n" +
           std::string(kRule)},
      // The clock table leads the data table.
      {R"(<olConstOffOut><olSlack>1.75</olSlack><olSrc>tx_q</olSrc><olOff>6.5</olOff>
          <olDataPath><olLogLvls>1</olLogLvls><olTotDel>3.25</olTotDel><olSrc>tx_q</olSrc>
          <olSrcClk olEdge="olFalling" olArriveTime="2.5" olClkRes="mixed">ser_clk</olSrcClk>
          <olDestClk>other</olDestClk></olDataPath><olClkPath><olTotDel>1.0</olTotDel>
          <olSrc>ser_clk</olSrc></olClkPath><olClkUncert>0.1</olClkUncert></olConstOffOut>)",
       "  Source:               tx_q\n"
       "  Source Clock:         ser_clk falling at 2.500ns (mixed)\n"
       "  Requirement:          6.500ns\n"
       "  Data Path Delay:      3.250ns (Levels of Logic = 1)\n"
       "  Clock Path Delay:     1.000ns\n"
       "  Clock Uncertainty:    0.100ns\n"
       "\n"
       "  Clock Path: ser_clk to \n"},
      // The destination is the clocked element that the data path names.
      {R"(<olUnconstOffIn><olOff>-0.3</olOff><olSrc BELType="PAD">rx</olSrc><olDest>pin</olDest>
          <olGuaranteed/><olClkUncert>0.02</olClkUncert><olClkPath><olTotDel>2.2</olTotDel>
          <olLogLvls>1</olLogLvls></olClkPath><olDataPath><olTotDel>1.9</olTotDel>
          <olDest BELType="FF">rx_sync</olDest><olDestClk olEdge="olRising">rx_clk</olDestClk>
          </olDataPath></olUnconstOffIn>)",
       "  Source:               rx (PAD)\n"
       "  Destination:          rx_sync (FF)\n"
       "  Destination Clock:    rx_clk rising\n"
       "  Data Path Delay:      1.900ns\n"
       "  Clock Path Delay:     2.200ns (Levels of Logic = 1)\n"
       "  Guaranteed Input Setup Parameter (Pin-to-Pin)\n"
       "  Clock Uncertainty:    0.020ns\n"
       "\n"
       "  Data Path:  to rx_sync\n"},
      {R"(<olUnconstOffOut><olOff>4.2</olOff><olSrc>led_q</olSrc><olDest BELType="PAD">led</olDest>
          <olDataPath><olSrcClk olArriveTime="0">pwm_clk</olSrcClk><olTotDel>3.7</olTotDel>
          </olDataPath><olClkUncert>0.3</olClkUncert></olUnconstOffOut>)",
       "  Source:               led_q\n"
       "  Destination:          led (PAD)\n"
       "  Source Clock:         pwm_clk at 0.000ns\n"
       "  Data Path Delay:      3.700ns\n"
       "  Clock Uncertainty:    0.300ns\n" +
           std::string(kRule)},
  };
  for (const auto &c : cases) {
    const std::string text = FormatPaths(c.xml).Text();
    EXPECT_TRUE(StartsWith(text.substr(text.find('\n') + 1), c.lines));
  }
}

// Which tables a path shows, and whether a blank line parts the last one from the rule.
TEST(PathTables, DecideTheEndOfThePath) {
  const std::string kTableEnd = "---------------------------\n";
  const struct {
    std::string xml, end;
  } cases[] = {
      {"<olConstOffIn><olDataPath/></olConstOffIn>", kTableEnd + "\n" + kRule},
      {"<olUnconstOffIn><olDataPath/></olUnconstOffIn>", kTableEnd + kRule},
      // An output shows its data table only after a clock table.
      {"<olConstOffOut><olDataPath><olTotDel>0.4</olTotDel></olDataPath></olConstOffOut>",
       "  Data Path Delay:      0.400ns\n" + std::string(kRule)},
      {"<olUnconstOffOut><olDataPath/></olUnconstOffOut>", kRule},
      {"<olUnconstOffOut><olClkPath/><olDataPath/></olUnconstOffOut>", kTableEnd + "\n" + kRule},
      {"<olUnconstPath><olDetPath/></olUnconstPath>", kTableEnd + "\n" + kRule},
      // An unconstrained path without a table has no rule either.
      {"<olUnconstPath/>", "  Data Path Delay:      0.000ns (Levels of Logic = 0)\n"},
  };
  for (const auto &c : cases)
    EXPECT_TRUE(EndsWith(FormatPaths(c.xml).Text(), c.end)) << c.xml;
}

} // namespace
