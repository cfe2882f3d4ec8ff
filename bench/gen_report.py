#!/usr/bin/env python3
"""Writes a synthetic timing report of a requested size for throughput and memory figures.

    gen_report.py [--seed N] [--single-section-paths N] SIZE OUT

SIZE is a byte count with an optional K, M or G suffix (powers of 1024); the report written is at
least that large. The same seed, size and options always give the same bytes.

The report is laid out and indented as the analyser writes its reports and uses every part the
formatter prints: the header with the analyser settings and derating, messages, the clock nets on
non-dedicated resources, constraint banners followed by path reports (setup and hold paths,
hold violations, offset-in and offset-out paths, relative offset paths, unconstrained paths and
path report banners), net reports (delay, slack and skew nets), ignored-path constraints, logic
loops, timegroups with every kind of name list, the data sheet, the constraint list and summary
table, the timing summary with its statistics, and the footer.

The body is a sequence of constraints of a few tens of kilobytes each, repeated until the size
is reached; the closing parts (timegroups, data sheet, tables, summary) have the same size
whatever SIZE is, so that memory figures of two sizes compare like with like. With
--single-section-paths the body is instead one constraint whose path report holds that many
paths: the largest single section the formatter has to keep in memory.

Everything is written in blocks of about a megabyte as it is produced: memory use does not
depend on SIZE. Every name and value is invented.
"""

import argparse
import random
import sys

BLOCK_BYTES = 1 << 20

# Distinct delay rows drawn for each kind (a power of two).
ROW_POOL_BITS = 14
ROW_POOL = 1 << ROW_POOL_BITS

# Stand-ins for the random roll that picks each of the first constraints' kind (see
# Report.constraint): a period, an offset-in, an offset-out, a net, a default analysis and an
# ignored-paths constraint.
FIRST_ROLLS = (0.0, 0.5, 0.7, 0.8, 0.9, 0.99)

# Constraints listed in the closing tables; later ones are counted in the totals only.
LISTED_CONSTRAINTS = 256

HIERARCHY = (
    "u_core", "u_fabric", "dma_engine", "u_dma", "pcie_ep", "u_host_if", "ddr_ctrl", "u_mem_if",
    "axi_xbar", "u_noc", "mac_rx", "mac_tx", "u_eth", "crc_gen", "u_fifo_rd", "u_fifo_wr",
    "sched", "u_arbiter", "desc_ring", "u_cmd_q", "lane_map", "u_serdes_if", "pll_ctl",
    "reset_sync", "u_cfg_regs", "u_stats", "hash_unit", "u_lookup", "u_pipeline", "stage_dec",
    "stage_exe", "u_alu", "u_mul", "u_div", "fp_add", "u_sram_wrap", "tag_ram", "u_cache_ctl",
)
REPLICATED = ("ch_%d", "lane_%d", "slice_%d", "bank_%d", "port_%d", "gen_way_%d")
REGISTERS = (
    "rd_ptr", "wr_ptr", "data_q", "valid_q", "state_q", "cnt", "addr_q", "tag_q", "credit_cnt",
    "byte_en_q", "crc_acc", "hdr_q", "len_q", "seq_num", "ack_pending", "err_flags", "shift_reg",
    "sum_q", "mant_q", "exp_q", "pipe_valid", "sel_q", "mask_q", "timer_q", "beat_cnt",
)
NET_SUFFIXES = ("_d", "_n", "_nxt", "_mux", "_sum", "_cy", "_en", "_sel", "_o")
PAD_WORDS = ("ddr_dq", "ddr_dqs", "ddr_addr", "eth_rxd", "eth_txd", "spi_mosi", "spi_miso",
             "uart_tx", "uart_rx", "gpio", "led", "sw", "pcie_perst_n", "i2c_sda", "i2c_scl",
             "adc_data", "dac_data", "cam_pix", "lcd_rgb", "flash_io")
CLOCK_WORDS = ("sys_clk", "core_clk", "ddr_clk", "eth_rx_clk", "eth_tx_clk", "pcie_clk",
               "cfg_clk", "adc_clk", "pix_clk", "spi_clk", "aux_clk", "ref_clk")
LOGIC_TYPES = ("Tilo", "Tilo+Tmux", "Topcyd", "Tbyp", "Tcinco", "Taxb", "Tio")
CLOCK_TO_OUT = ("Tcko", "Tcko", "Tcko", "Trcko_DOB", "Tshcko")
SETUP_TYPES = ("Tdick", "Tas", "Tceck", "Tsrck", "Tdick")
HOLD_TYPES = ("Tckdi", "Tckce", "Tcksr")
PINS = ("A1", "A2", "A3", "A4", "B1", "B2", "B3", "B5", "C2", "C4", "D1", "D6", "AX", "BX", "CX",
        "DX", "CE", "SR", "CIN")
BEL_TYPES = ("FF", "FF", "FF", "FF", "RAM", "LATCH", "DSP")
NET_ACCURACY = (None, None, None, None, None, None, "olEst", "olApprox", "olRouted")
WARNINGS = (
    "WARNING:Timing:3224 - The clock net %s drives logic through a gated buffer; the analysis "
    "cannot bound the skew that the gate adds.",
    "WARNING:Timing:3159 - The clocks %s and %s are related through a multicycle path that "
    "has no explicit constraint; the default single-cycle requirement was applied.",
    "WARNING:Timing:2491 - Clock net %s crosses to an unrelated domain at %s; paths across "
    "the boundary are analysed with a zero-delay requirement.",
)
INFOS = (
    "INFO:Timing:2752 - To get complete path coverage, use the unconstrained paths option. "
    "All paths that are not constrained will be reported in the unconstrained paths "
    "section(s) of the report.",
    "INFO:Timing:3386 - Intersecting constraints found and resolved. For more information, see "
    "the TSI report. Please consult the reference manual for details on this message.",
    "INFO:Timing:3339 - The clock-to-out numbers in this timing report are based on a 50 Ohm "
    "transmission line loading model. For the details of this model, and for more information "
    "on accounting for different loading conditions, please see the device data sheet.",
)


def parse_size(text):
    units = {"": 1, "K": 1 << 10, "M": 1 << 20, "G": 1 << 30}
    text = text.strip().upper()
    suffix = text[-1] if text and text[-1] in "KMG" else ""
    digits = text[:-1] if suffix else text
    if not digits.isdigit():
        raise argparse.ArgumentTypeError("bad size %r (use e.g. 64K, 100M, 1G)" % text)
    return int(digits) * units[suffix]


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def attr_escape(text):
    return xml_escape(text).replace('"', "&quot;")


class Names:
    """The invented design: pools of register, net, pad and clock names drawn once from the
    seed, so that a path costs only a few random picks."""

    def __init__(self, rng):
        self.rng = rng
        r = rng.random
        self.top = "top_" + "".join("abcdefghijklmnopqrstuvwxyz"[int(r() * 26)] for _ in range(6))
        # Registers: 20 to 120 characters of hierarchy, often with a bit index.
        self.registers = [self._hierarchical(int(20 + 100 * r() ** 1.6)) for _ in range(4096)]
        self.nets = []
        for name in self.registers[:2048]:
            base = name.rsplit("_", 1)[0] if name[-1].isdigit() else name
            if r() < 0.55:
                self.nets.append(xml_escape("%s<%d>" % (base, int(r() * 64))))
            else:
                self.nets.append(base + NET_SUFFIXES[int(r() * len(NET_SUFFIXES))])
        self.clocks = list(CLOCK_WORDS)
        self.pads = []
        for i in range(160):
            word = PAD_WORDS[i % len(PAD_WORDS)]
            self.pads.append("%s<%d>" % (word, i // len(PAD_WORDS)) if i % 3 else word + "_%d" % i)
        self.pads = [xml_escape(p) for p in self.pads]

    def _hierarchical(self, length):
        r = self.rng.random
        register = REGISTERS[int(r() * len(REGISTERS))]
        if r() < 0.7:
            register += "_%d" % int(r() * 128)
        parts = [self.top]
        size = len(self.top) + 1 + len(register)
        while size < length:
            if r() < 0.3:
                part = REPLICATED[int(r() * len(REPLICATED))] % int(r() * 16)
            else:
                part = HIERARCHY[int(r() * len(HIERARCHY))]
            if size + len(part) + 1 > 120:
                break
            parts.append(part)
            size += len(part) + 1
        parts.append(register)
        return "/".join(parts)

    def register(self):
        return self.registers[int(self.rng.random() * 4096)]

    def net(self):
        return self.nets[int(self.rng.random() * 2048)]

    def pad(self):
        return self.pads[int(self.rng.random() * 160)]

    def clock(self):
        return self.clocks[int(self.rng.random() * len(self.clocks))]


# Indentation follows the analyser's: two blanks a level, short leaf elements of a delay row
# two or three to a line.
PATH_DEL_LOGIC = (
    "          <olPathDel%s>\n"
    "            <olSite>%s</olSite><olDelType>%s</olDelType><olDelInfo>@DELAY@</olDelInfo>\n"
    "            <olComp>%s</olComp>%s\n"
    "          </olPathDel>\n")
PATH_DEL_NET = (
    "          <olPathDel>\n"
    "            <olSite>%s</olSite><olDelType>net</olDelType><olFanCnt>%d</olFanCnt>\n"
    "            <olDelInfo%s>@DELAY@</olDelInfo><olComp>%s</olComp>\n"
    "          </olPathDel>\n")
TABLE_TOTALS = (
    "          <olTotDel>%.3f</olTotDel>\n"
    "          <olLogDel>%.3f</olLogDel>\n"
    "          <olRouteDel>%.3f</olRouteDel>\n")
TABLE_PERCENT = (
    "          <olPctLog>%.1f</olPctLog>\n"
    "          <olPctRoute>%.1f</olPctRoute>\n")
CLOCK_LINE = '          <%s olEdge="%s" olArriveTime="%.3f">%s</%s>\n'
ENDPOINTS = "          <olSrc>%s</olSrc>\n          <olDest>%s</olDest>\n"
PATH_HEAD = (
    '      <%s olDataPathType="%s"%s>\n'
    "        <olSlack>%.3f</olSlack>\n"
    '        <olSrc BELType="%s">%s</olSrc>\n'
    '        <olDest BELType="%s">%s</olDest>\n')


class Report:
    def __init__(self, out, seed):
        self.out = out
        self.rng = random.Random(seed)
        self.names = Names(self.rng)
        self.build_row_pools()
        # Paths of at most one level of logic (set for the single-section report).
        self.short_paths = False
        self.parts = []
        self.pending = 0
        self.written = 0
        self.constraints = []  # (name, setup slack, hold slack, errors, requirement, unit)
        self.errors = 0
        self.score = 0
        self.paths = 0
        self.worst_period = 0.0

    # Output ---------------------------------------------------------------------------------

    def put(self, text):
        self.parts.append(text)
        self.pending += len(text)
        if self.pending >= BLOCK_BYTES:
            self.flush()

    def flush(self):
        data = "".join(self.parts).encode("ascii")
        self.out.write(data)
        self.written += len(data)
        self.parts = []
        self.pending = 0

    def size(self):
        return self.written + self.pending

    # Helpers --------------------------------------------------------------------------------

    def uniform(self, low, high):
        return low + (high - low) * self.rng.random()

    def count(self, low, high):
        return low + int((high - low + 1) * self.rng.random())

    def site(self):
        r = self.rng.random
        return "TILE_%d_%d.%s" % (int(r() * 96) + 1, int(r() * 160) + 1, PINS[int(r() * len(PINS))])

    def pick(self, seq):
        return seq[int(self.rng.random() * len(seq))]

    # Delay rows are drawn once into pools, split around their delay value: a path is then a
    # handful of picks, which keeps the generator fast enough for gigabyte reports. Real reports
    # repeat their nets and cells across paths just as much.
    def build_row_pools(self):
        r = self.rng.random
        names = self.names

        def split(template, values):
            head, tail = (template % values).split("@DELAY@")
            return head, tail

        self.net_rows = []
        for _ in range(ROW_POOL):
            accuracy = NET_ACCURACY[int(r() * len(NET_ACCURACY))]
            self.net_rows.append(split(PATH_DEL_NET, (
                self.site(), 1 + int(40 * r() ** 3), ' olAcc="%s"' % accuracy if accuracy else "",
                names.net())))
        self.last_net_rows = [split(PATH_DEL_NET, (self.site(), 1 + int(8 * r()), "", names.net()))
                              for _ in range(ROW_POOL)]
        self.logic_rows = []
        for _ in range(ROW_POOL):
            comp = names.register()
            bels = "<olBEL>%s/lut</olBEL>" % comp
            if r() < 0.3:
                bels += "\n            <olBEL>%s/mux</olBEL>" % comp
            self.logic_rows.append(split(PATH_DEL_LOGIC, ("", self.site(), self.pick(LOGIC_TYPES),
                                                          comp, bels)))

    def end_row(self, name, delay_type, hold=False, pad_pin=None):
        """The first (clock-to-out, or pad input) or last (setup or hold time, or pad output)
        row of a path: the rows that name its end points."""
        if pad_pin:
            site = "PAD_%s%d.%s" % (self.pick("ABCDEFGHJKLMN"), self.count(1, 16), pad_pin)
            bels = "<olBEL>%s_%s</olBEL>" % (name, "ibuf" if pad_pin == "I" else "obuf")
        else:
            site = self.site()
            bels = "<olBEL>%s</olBEL>" % name
        return (PATH_DEL_LOGIC % (' olHoldTime="TRUE"' if hold else "", site, delay_type,
                                  name, bels)).split("@DELAY@")

    # A delay table: clock-to-out, then alternating nets and logic, then the setup (or hold)
    # time at the destination, its delays drawn and then scaled to add up to the given total.
    # Returns the text, the logic and the route delay.
    def delay_table(self, source, destination, levels, total, hold=False, from_pad=False,
                    to_pad=False):
        r = self.rng.random
        bits = self.rng.getrandbits
        # Raw weights: clock-to-out, (net, logic) per level, the last net, then the end point.
        weights = [0.25 + 0.4 * r()]
        for _ in range(levels):
            weights.append(0.1 + 1.6 * r())
            weights.append(0.08 + 0.5 * r())
        weights.append(0.1 + 1.2 * r())
        end_delay = 0.1 + 0.35 * r()
        if hold:
            # The hold time counts against the path and is not scaled.
            scale = (total + end_delay) / sum(weights)
        else:
            weights.append(end_delay)
            scale = total / sum(weights)
            end_delay *= scale

        if from_pad:
            first = self.end_row(source, "Tiopi", pad_pin="I")
        else:
            first = self.end_row(source, self.pick(CLOCK_TO_OUT))
        delay = weights[0] * scale
        rows = ["%s%.3f%s" % (first[0], delay, first[1])]
        logic = delay
        route = 0.0
        net_rows, logic_rows = self.net_rows, self.logic_rows
        for level in range(levels):
            net_delay = weights[1 + 2 * level] * scale
            logic_delay = weights[2 + 2 * level] * scale
            route += net_delay
            logic += logic_delay
            head, tail = net_rows[bits(ROW_POOL_BITS)]
            rows.append("%s%.3f%s" % (head, net_delay, tail))
            head, tail = logic_rows[bits(ROW_POOL_BITS)]
            rows.append("%s%.3f%s" % (head, logic_delay, tail))
        net_delay = weights[1 + 2 * levels] * scale
        route += net_delay
        head, tail = self.last_net_rows[bits(ROW_POOL_BITS)]
        rows.append("%s%.3f%s" % (head, net_delay, tail))
        if to_pad:
            last = self.end_row(destination, "Tioop", pad_pin="PAD")
        else:
            last = self.end_row(destination, self.pick(HOLD_TYPES if hold else SETUP_TYPES), hold)
        rows.append("%s%.3f%s" % (last[0], end_delay, last[1]))
        logic += -end_delay if hold else end_delay
        return "".join(rows), logic, route

    def levels(self):
        if self.short_paths:
            return int(2 * self.rng.random())
        return int(1 + 5 * self.rng.random() ** 2)

    def setup_slacks(self, count, requirement):
        """Slacks of a constraint's listed paths, worst first: a quarter of the constraints
        fail, by a few of their paths."""
        r = self.rng.random
        slacks = [requirement * (0.02 + 0.35 * r()) for _ in range(count)]
        if r() < 0.25:
            for i in range(1 + int(r() * min(count, 4))):
                slacks[i] = -requirement * 0.12 * r() - 0.001
        slacks.sort()
        return slacks

    # Paths ----------------------------------------------------------------------------------

    def clocked_path(self, element, clock, period, slack, hold=False):
        """A constrained, unconstrained or hold-violation path between two registers. For an
        unconstrained path the slack argument is its delay."""
        r = self.rng.random
        names = self.names
        source, destination = names.register(), names.register()
        race = element == "olRacePath"
        levels = 0 if race else self.levels()
        uncertainty = 0.035 + 0.005 * int(r() * 8)
        destination_clock = clock if r() < 0.85 else names.clock()
        falling = r() < 0.1
        arrival = period / 2 if falling else period
        requirement = 0.0
        if race:
            total = 0.3 + 0.5 * r()
            skew = total - slack - uncertainty
            arrival = 0.0
        elif hold:
            skew = 0.15 * r()
            total = slack + skew + uncertainty
        elif element == "olUnconstPath":
            skew = (r() - 0.5) * 0.3
            total = slack
        else:
            skew = (r() - 0.5) * 0.3
            requirement = arrival
            total = requirement - slack + skew - uncertainty
        table, logic, route = self.delay_table(source, destination, levels, total,
                                               hold=hold or race)
        path_type = "olDataPathMinDelay" if hold else "olDataPathMaxDelay"
        parts = []
        if element == "olUnconstPath":
            parts.append('      <olUnconstPath olDataPathType="%s">\n'
                         "        <olTotDel>%.3f</olTotDel>\n"
                         '        <olSrc BELType="%s">%s</olSrc>\n'
                         '        <olDest BELType="%s">%s</olDest>\n'
                         % (path_type, total, self.pick(BEL_TYPES), source, self.pick(BEL_TYPES),
                            destination))
        else:
            extra = ' constType="period"' if element == "olConstPath" else ""
            parts.append(PATH_HEAD % (element, path_type, extra, slack, self.pick(BEL_TYPES),
                                      source, self.pick(BEL_TYPES), destination))
            parts.append("        <olDelConst>%.3f</olDelConst>\n" % requirement)
            if not race:
                parts.append("        <olTotPathDel>%.3f</olTotPathDel>\n" % total)
        parts.append("        <olClkSkew>%.3f</olClkSkew>\n"
                     "        <olClkUncert>%.3f</olClkUncert>\n" % (skew, uncertainty))
        max_site = ' maxSiteLen="%d"' % (12 + int(r() * 4)) if r() < 0.3 else ""
        parts.append("        <olDetPath%s>\n          <olLogLvls>%d</olLogLvls>\n"
                     % (max_site, levels))
        parts.append(CLOCK_LINE % ("olSrcClk", "olRising", 0.0, clock, "olSrcClk"))
        parts.append(CLOCK_LINE % ("olDestClk", "olFalling" if falling else "olRising", arrival,
                                   destination_clock, "olDestClk"))
        parts.append(ENDPOINTS % (source, destination))
        parts.append(table)
        parts.append(TABLE_TOTALS % (total, logic, route))
        if not race:
            parts.append(TABLE_PERCENT % (100 * logic / total, 100 * route / total))
        parts.append("        </olDetPath>\n      </%s>\n" % element)
        self.put("".join(parts))

    def clock_path_table(self, clock, destination):
        r = self.rng.random
        pad_delay = 0.3 + 0.3 * r()
        net_delay = 0.2 + 0.5 * r()
        total = pad_delay + net_delay
        text = ("        <olClkPath>\n"
                "          <olLogLvls>1</olLogLvls>\n"
                "          <olTotDel>%.3f</olTotDel>\n" % total
                + ENDPOINTS % (clock, destination)
                + (PATH_DEL_LOGIC % ("", "PAD_%s%d.I" % (self.pick("ABCDEFGHJKLMN"),
                                                         self.count(1, 16)),
                                     "Tiopi", clock, "<olBEL>%s_ibuf</olBEL>" % clock)
                   ).replace("@DELAY@", "%.3f" % pad_delay)
                + (PATH_DEL_NET % (self.site(), 100 + int(900 * r()), "", clock + "_g")
                   ).replace("@DELAY@", "%.3f" % net_delay)
                + TABLE_TOTALS % (total, pad_delay, net_delay)
                + "        </olClkPath>\n")
        return text, total

    def offset_in_path(self, clock, offset, slack, hold, unconstrained=False):
        """An input pad to a register. The slack is ignored for an unconstrained path."""
        r = self.rng.random
        pad = self.names.pad()
        destination = self.names.register()
        levels = self.levels()
        clock_table, clock_delay = self.clock_path_table(clock, destination)
        uncertainty = 0.05
        if unconstrained:
            total = 1.0 + 2.0 * r()
        elif hold:
            # The data must stay valid for a window of one nanosecond after the offset.
            total = max(0.5, slack + clock_delay + uncertainty - 1.0 + offset)
        else:
            total = offset - slack + clock_delay - uncertainty
        table, logic, route = self.delay_table(pad, destination, levels, total, from_pad=True)
        element = "olUnconstOffIn" if unconstrained else "olConstOffIn"
        path_type = "olDataPathMinDelay" if hold else "olDataPathMaxDelay"
        head = '      <%s olDataPathType="%s">\n' % (element, path_type)
        if unconstrained:
            head += ('        <olOff>%.3f</olOff>\n        <olSrc BELType="PAD">%s</olSrc>\n'
                     % (total - clock_delay + uncertainty, pad))
        else:
            head += ('        <olSlack>%.3f</olSlack>\n'
                     '        <olSrc BELType="PAD">%s</olSrc>\n'
                     '        <olDest BELType="FF">%s</olDest>\n'
                     "        <olOff>%.3f</olOff>\n" % (slack, pad, destination, offset))
        head += "        <olClkUncert>%.3f</olClkUncert>\n" % uncertainty
        if unconstrained and r() < 0.3:
            head += "        <olGuaranteed/>\n"
        self.put(head + self.offset_data_path("olDestClk", clock, pad, destination, levels,
                                              (table, logic, route), total)
                 + clock_table + "      </%s>\n" % element)

    @staticmethod
    def offset_data_path(clock_element, clock, source, destination, levels, delay_table, total):
        """The data path element of an offset path, with the clock it is timed against."""
        table, logic, route = delay_table
        return ("        <olDataPath>\n          <olLogLvls>%d</olLogLvls>\n"
                "          <olTotDel>%.3f</olTotDel>\n" % (levels, total)
                + CLOCK_LINE % (clock_element, "olRising", 0.0, clock, clock_element)
                + ENDPOINTS % (source, destination) + table
                + TABLE_TOTALS % (total, logic, route) + "        </olDataPath>\n")

    def offset_out_path(self, clock, offset, slack, fastest, unconstrained=False):
        """A register to an output pad. The slack is ignored for fastest and unconstrained
        paths, whose delay is drawn instead."""
        r = self.rng.random
        pad = self.names.pad()
        source = self.names.register()
        levels = self.levels() - 1
        clock_table, clock_delay = self.clock_path_table(clock, source)
        uncertainty = 0.05
        if fastest or unconstrained:
            total = 2.0 + 3.0 * r()
            arrival = clock_delay + total + uncertainty
            # The fastest paths must not arrive before one nanosecond.
            slack = arrival - 1.0
        else:
            total = offset - slack - clock_delay - uncertainty
            arrival = clock_delay + total + uncertainty
        table, logic, route = self.delay_table(source, pad, levels, total, to_pad=True)
        element = "olUnconstOffOut" if unconstrained else "olConstOffOut"
        path_type = "olDataPathMinDelay" if fastest else "olDataPathMaxDelay"
        head = '      <%s olDataPathType="%s">\n' % (element, path_type)
        if not unconstrained:
            head += "        <olSlack>%.3f</olSlack>\n" % slack
        head += ('        <olSrc BELType="FF">%s</olSrc>\n'
                 '        <olDest BELType="PAD">%s</olDest>\n' % (source, pad))
        head += "        <olOff>%.3f</olOff>\n" % (arrival if unconstrained else offset)
        head += "        <olClkUncert>%.3f</olClkUncert>\n" % uncertainty
        self.put(head + self.offset_data_path("olSrcClk", clock, source, pad, levels,
                                              (table, logic, route), total)
                 + clock_table + "      </%s>\n" % element)

    def relative_offset_path(self, clock, reference_pad):
        """An output whose requirement is relative to another output of the same bus."""
        r = self.rng.random
        pad = self.names.pad()
        source = self.names.register()
        total = 2.0 + 3.0 * r()
        table, logic, route = self.delay_table(source, pad, 0, total, to_pad=True)
        slack = (r() - 0.3) * 0.4
        self.put("      <olModOffOut>\n"
                 "        <olSlack>%.3f</olSlack>\n"
                 "        <olDest>%s</olDest>\n"
                 "        <olDataDel>%.3f</olDataDel>\n"
                 "        <olDataSrc>%s</olDataSrc>\n"
                 "        <olDataDest>%s</olDataDest>\n"
                 "        <olDataPath>\n          <olLogLvls>0</olLogLvls>\n"
                 "          <olTotDel>%.3f</olTotDel>\n" % (slack, pad, r() * 0.5, reference_pad,
                                                             pad, total)
                 + CLOCK_LINE % ("olSrcClk", "olRising", 0.0, clock, "olSrcClk")
                 + ENDPOINTS % (source, pad) + table + TABLE_TOTALS % (total, logic, route)
                 + "        </olDataPath>\n      </olModOffOut>\n")
        return slack

    # Constraints ----------------------------------------------------------------------------

    def banner(self, name, items, unit, setup_errors, hold_errors, limits):
        hold = ""
        if hold_errors is not None:
            hold = ('      <olErrCntHold olRaceChecked="TRUE">%d</olErrCntHold>\n' % hold_errors)
        self.put("\n    <olConstHead>\n"
                 "      <olConstName>%s</olConstName>\n"
                 "      <olItemCnt>%d %s </olItemCnt>\n"
                 "      <olErrCntSetup>%d</olErrCntSetup>\n%s%s"
                 "    </olConstHead>\n"
                 % (xml_escape(name), items, unit, setup_errors, hold,
                    "".join("      <%s>%.3f</%s>\n" % (tag, value, tag) for tag, value in limits)))

    def record(self, name, setup_slack, hold_slack, errors, requirement, actual, levels,
               unit="ns", hold_errors=0):
        """Remembers a constraint for the closing tables; errors counts setup errors and
        hold_errors hold errors."""
        errors += hold_errors
        self.errors += errors
        if setup_slack < 0:
            self.score += int(-setup_slack * 1000)
        if hold_slack is not None and hold_slack < 0:
            self.score += int(-hold_slack * 1000)
        if len(self.constraints) < LISTED_CONSTRAINTS:
            self.constraints.append((name, setup_slack, hold_slack, errors, hold_errors,
                                     requirement, actual, levels, unit))

    def period_constraint(self, index, setup_paths, hold_paths, race_paths):
        r = self.rng.random
        clock = self.names.clock()
        period = self.pick((2.5, 3.2, 4.0, 5.0, 6.4, 8.0, 10.0))
        # Some periods are given as a frequency, which the constraint tables show in MHz.
        in_megahertz = r() < 0.2
        if in_megahertz:
            name = 'TS_%s_%d = PERIOD TIMEGRP "%s_grp_%d" %g MHz HIGH 50%%' % (
                clock, index, clock, index, 1000.0 / period)
        else:
            name = 'TS_%s_%d = PERIOD TIMEGRP "%s_grp_%d" %g ns HIGH 50%%' % (
                clock, index, clock, index, period)
        # Slacks are drawn first: the banner, which comes first, counts the failing ones.
        setup = self.setup_slacks(setup_paths, period)
        hold = sorted(0.05 + 0.8 * r() for _ in range(hold_paths))
        race = sorted(-0.2 * r() - 0.001 for _ in range(race_paths))
        setup_errors = sum(1 for slack in setup if slack < 0)
        worst = setup[0] if setup else period
        self.banner(name, setup_paths * self.count(20, 400), "path", setup_errors, race_paths,
                    [("olMinPer", period - worst)])
        self.put("    <olPathRpt>\n")
        for slack in setup:
            self.clocked_path("olConstPath", clock, period, slack)
        for slack in hold:
            self.clocked_path("olConstPath", clock, period, slack, hold=True)
        self.put("    </olPathRpt>\n")
        if race:
            self.put("    <olRacePathRpt>\n")
            for slack in race:
                self.clocked_path("olRacePath", clock, period, slack)
            self.put("    </olRacePathRpt>\n")
        worst_hold = (race or hold or [None])[0]
        self.paths += setup_paths + hold_paths + race_paths
        self.worst_period = max(self.worst_period, period - worst)
        if in_megahertz:
            self.record(name, worst, worst_hold, setup_errors, 1000.0 / period,
                        1000.0 / (period - worst), self.levels(), unit="MHz",
                        hold_errors=race_paths)
        else:
            self.record(name, worst, worst_hold, setup_errors, period, period - worst,
                        self.levels(), hold_errors=race_paths)

    def offset_in_constraint(self, index):
        r = self.rng.random
        clock = self.names.clock()
        offset = self.pick((1.5, 2.0, 3.0, 4.0))
        name = 'TS_in_%d = OFFSET IN %g ns VALID %g ns BEFORE COMP "%s" "RISING"' % (
            index, offset, offset + 1, clock)
        setup = self.setup_slacks(self.count(1, 8), offset)
        hold = sorted(0.05 + 0.6 * r() for _ in range(self.count(1, 3)))
        errors = sum(1 for slack in setup if slack < 0)
        self.banner(name, len(setup) * self.count(1, 40), "path", errors, 0,
                    [("olMinOff", offset - setup[0])])
        self.put("    <olPathRpt>\n")
        for slack in setup:
            self.offset_in_path(clock, offset, slack, False)
        for slack in hold:
            self.offset_in_path(clock, offset, slack, True)
        self.put("    </olPathRpt>\n")
        self.record(name, setup[0], hold[0], errors, offset, offset - setup[0], 2)

    def offset_out_constraint(self, index):
        clock = self.names.clock()
        offset = self.pick((5.0, 6.0, 7.5, 9.0))
        # Some outputs are constrained relative to a bus reference (always among the first
        # constraints, which show every kind).
        relative = self.rng.random() < 0.4 or index < len(FIRST_ROLLS)
        name = 'TS_out_%d = OFFSET OUT %g ns AFTER COMP "%s"%s' % (
            index, offset, clock, ' REFERENCE_PIN "bus_ref_%d"' % index if relative else "")
        setup = self.setup_slacks(self.count(1, 8), offset * 0.5)
        errors = sum(1 for slack in setup if slack < 0)
        self.banner(name, len(setup) * self.count(1, 40), "path", errors, 0,
                    [("olMinOff", offset - setup[0])])
        self.put("    <olPathRpt>\n")
        for slack in setup:
            self.offset_out_path(clock, offset, slack, False)
        for _ in range(self.count(0, 2)):
            self.offset_out_path(clock, offset, 0.0, True)
        if relative:
            reference = self.names.pad()
            for _ in range(self.count(2, 6)):
                self.relative_offset_path(clock, reference)
        self.put("    </olPathRpt>\n")
        self.record(name, setup[0], None, errors, offset, offset - setup[0], 1)

    def net_item_start(self, element, net, slack, value_tag, value, limit, detail):
        """The opening of a net slack or skew item, up to its detail table."""
        return ("      <%s>\n        <olNet>%s</olNet>\n"
                "        <olSlack>%.3f</olSlack>\n        <%s>%.3f</%s>\n"
                "        <olTimeConst>%.3f</olTimeConst>\n"
                "        <olAbsSlack>%.3f</olAbsSlack>\n%s        <%s>\n"
                % (element, net, slack, value_tag, value, value_tag, limit, abs(slack),
                   "        <olNotMet/>\n" if slack < 0 else "", detail))

    def net_constraint(self, index):
        r = self.rng.random
        limit = self.pick((0.8, 1.0, 1.5, 2.0))
        skew_limit = self.pick((0.2, 0.3, 0.4, 0.5))
        name = 'TS_net_%d = MAXDELAY NET "%s" %g ns MAXSKEW %g ns' % (
            index, self.names.net().replace("&lt;", "<").replace("&gt;", ">").rsplit("/", 1)[0]
            + "/*", limit, skew_limit)
        nets = self.count(2, 9)
        parts = ["    <olNetRpt>\n"]
        worst = limit
        errors = 0
        largest_delay = largest_skew = 0.0
        for n in range(nets):
            net = self.names.net()
            kind = n % 3
            connections = []
            largest = 0.0
            for _ in range(self.count(1, 6)):
                delay = limit * (0.3 + 0.8 * r())
                largest = max(largest, delay)
                largest_delay = max(largest_delay, delay)
                accuracy = NET_ACCURACY[int(r() * len(NET_ACCURACY))] or "olRouted"
                connections.append((self.names.register() + ".Q",
                                    self.names.register() + "." + self.pick(PINS), delay,
                                    accuracy))
            if kind == 0:
                element, detail = "olDelNet", "olDetNet"
                parts.append("      <olDelNet>\n        <olNet>%s</olNet>\n"
                             "        <olDel>%.3f</olDel>\n        <olDetNet>\n" % (net, largest))
            elif kind == 1:
                element, detail = "olSlackNet", "olDetNet"
                slack = limit - largest
                worst = min(worst, slack)
                errors += slack < 0
                parts.append(self.net_item_start(element, net, slack, "olDel", largest, limit,
                                                 detail))
            else:
                element, detail = "olSkewNet", "olDetSkewNet"
                smallest = min(c[2] for c in connections)
                skew = largest - smallest
                slack = skew_limit - skew
                worst = min(worst, slack)
                largest_skew = max(largest_skew, skew)
                errors += slack < 0
                parts.append(self.net_item_start(element, net, slack, "olSkew", skew, skew_limit,
                                                 detail))
            # A skew table's rows also give each load's skew against the earliest load.
            row = "olNetSkew" if kind == 2 else "olNetDel"
            for source, destination, delay, accuracy in connections:
                skew_cell = "<olSkew>%.3f</olSkew>" % (delay - smallest) if kind == 2 else ""
                parts.append("          <%s>\n"
                             "            <olSrc>%s</olSrc><olDest>%s</olDest>\n"
                             '            <olNetDelInfo olAcc="%s">%.3f</olNetDelInfo>%s\n'
                             "          </%s>\n"
                             % (row, source, destination, accuracy, delay, skew_cell, row))
            parts.append("        </%s>\n      </%s>\n" % (detail, element))
        parts.append("    </olNetRpt>\n")
        self.banner(name, nets, "net", errors, None,
                    [("olMaxNetDel", largest_delay), ("olMaxNetSkew", largest_skew)])
        self.put("".join(parts))
        self.record(name, worst, None, errors, limit, limit - worst, 0)

    def unconstrained_analysis(self):
        clock = self.names.clock()
        paths = self.count(1, 6)
        minimum = self.uniform(2.5, 9.0)
        self.banner('Default period analysis for net "%s"' % clock, paths * self.count(5, 90),
                    "path", 0, None, [("olMinPer", minimum), ("olMaxFreq", 1000.0 / minimum)])
        self.put("    <olPathRptBanner>%d path%s analyzed, worst delay first; unconstrained "
                 "paths are reported by delay.\n</olPathRptBanner>\n"
                 % (paths, "" if paths == 1 else "s"))
        self.put("    <olPathRpt>\n")
        delays = [minimum] + [minimum * (0.5 + 0.5 * self.rng.random()) for _ in range(paths - 1)]
        for delay in sorted(delays, reverse=True):
            self.clocked_path("olUnconstPath", clock, minimum, delay)
        self.put("    </olPathRpt>\n")
        self.put("\n    <olConstHead>\n"
                 '      <olConstName>Default OFFSET IN BEFORE analysis for clock "%s"</olConstName>\n'
                 "      <olItemCnt>%d path </olItemCnt>\n"
                 "      <olErrCntSetup>0</olErrCntSetup>\n"
                 '      <olErrCntHold olRaceChecked="TRUE">0</olErrCntHold>\n'
                 "      <olMinOff>%.3f</olMinOff>\n"
                 "    </olConstHead>\n" % (clock, paths * 12, self.uniform(0.5, 3.0)))
        self.put("    <olPathRpt>\n")
        for hold in (False, True):
            self.offset_in_path(clock, 0.0, 0.0, hold, unconstrained=True)
            self.offset_out_path(clock, 0.0, 0.0, hold, unconstrained=True)
        self.put("    </olPathRpt>\n")
        self.paths += paths + 4

    def ignored_paths(self, index):
        blocked = self.count(2, 400)
        self.put("\n    <olTIG>\n      <olTIGHead>\n"
                 '        <olTIGName>TIG_%d = FROM "%s_pads" TO "%s_regs" TIG</olTIGName>\n'
                 "        <olInstantiated>%d</olInstantiated>\n"
                 "        <olBlocked>%d</olBlocked>\n"
                 "      </olTIGHead>\n    </olTIG>\n"
                 % (index, self.pick(PAD_WORDS), self.pick(HIERARCHY), blocked, blocked))

    def message(self):
        r = self.rng.random
        if r() < 0.5:
            template = self.pick(WARNINGS)
            text = template % tuple(self.names.clock() if i == 0 else self.names.register()
                                    for i in range(template.count("%s")))
            self.put("    <olWarn>%s</olWarn>\n" % text)
        else:
            self.put("    <olInfo>%s</olInfo>\n" % self.pick(INFOS))

    def logic_loops(self):
        loops = self.count(1, 4)
        parts = ['\n    <olCycles olNum="%d">\n' % loops]
        for _ in range(loops):
            parts.append("      <olSigConn>\n        <olSig>%s</olSig>\n"
                         "        <olDriver>%s/o</olDriver>\n        <olLoad>%s/i2</olLoad>\n"
                         "      </olSigConn>\n"
                         % (self.names.net(), self.names.register(), self.names.register()))
        parts.append("    </olCycles>\n")
        self.put("".join(parts))

    def constraint(self, index):
        roll = self.rng.random()
        if index < len(FIRST_ROLLS):
            # The first constraints are one of each kind: a small report shows them all.
            roll = FIRST_ROLLS[index]
        if roll < 0.45:
            # Hold violations in some (and always in the first, for the same reason).
            races = self.count(0, 2) if self.rng.random() < 0.4 else 0
            self.period_constraint(index, self.count(3, 12), self.count(0, 4),
                                   races if index else 2)
        elif roll < 0.60:
            self.offset_in_constraint(index)
        elif roll < 0.75:
            self.offset_out_constraint(index)
        elif roll < 0.88:
            self.net_constraint(index)
        elif roll < 0.95:
            self.unconstrained_analysis()
        else:
            self.ignored_paths(index)
        if index % 37 == 5:
            self.message()
        if index % 211 == 3:
            self.logic_loops()

    # Opening and closing parts --------------------------------------------------------------

    def header(self):
        names = self.names
        self.put(
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            "<!-- Synthetic timing report for benchmarks: every name and value is invented. -->\n"
            "<olReport>\n"
            "  <olHead>\n"
            "    <olExecVer>Quorvanelometer (Release 4.2 - build 0117)</olExecVer>\n"
            "    <olCopyright>Copyright (c) 2026 Synthetic Loads Ltd. All rights reserved."
            "</olCopyright>\n"
            "    <olCmdLine>qvtime -v 24 -u 8 -o %s.twr %s.ncd %s.pcf</olCmdLine>\n"
            "    <olDesign>%s.ncd</olDesign>\n"
            "    <olPCF>%s.pcf</olPCF>\n"
            "    <olDevInfo>\n"
            "      <olDevName>eskarb480</olDevName>\n"
            "      <olSpeedGrade>-3</olSpeedGrade>\n"
            "      <olSpeedVer>PRODUCTION 1.12 2026-08-14</olSpeedVer>\n"
            "    </olDevInfo>\n"
            '    <olRptInfo olRptLvl="olVerbose" olReportMinPaths="true">\n'
            "      <olItemLimit>24</olItemLimit>\n"
            "      <olUnconst/>\n"
            "      <olUnconstLimit>8</olUnconstLimit>\n"
            "    </olRptInfo>\n"
            '    <olEnvVar name="QV_ROUTE_ESTIMATES" description="Unrouted nets use estimated '
            'delays"/>\n'
            "  </olHead>\n"
            "  <olClientInfo>\n"
            "    <olClientName>Quorvanelometer</olClientName>\n"
            "    <olAttrList>\n"
            "      <olAttrListItem>\n"
            "        <olValue>Report asynchronous paths:    no\n"
            "Report clock skew:            yes\n"
            "Report fastest paths:         yes\n"
            "</olValue>\n"
            "      </olAttrListItem>\n"
            "    </olAttrList>\n"
            "  </olClientInfo>\n"
            "  <olDerating>\n"
            "    <olProc>slow</olProc>\n"
            "    <olTemp>100</olTemp>\n"
            "    <olVolt>0.95</olVolt>\n"
            "  </olDerating>\n"
            "  <olBody>\n" % ((names.top,) * 5))
        self.put("    <olInfo>%s</olInfo>\n" % INFOS[0])
        self.put("    <olWarn>%s</olWarn>\n" % (WARNINGS[0] % names.clocks[0]))
        self.put("    <olNonDedClks>\n"
                 "      <olWarn>WARNING:Timing:3402 - 4 clock nets on non-dedicated resources "
                 "were found.</olWarn>\n"
                 + "".join("      <olNonDedClk>%s/%s_div%d</olNonDedClk>\n"
                           % (self.pick(HIERARCHY), self.pick(names.clocks), 2 << i)
                           for i in range(4))
                 + "    </olNonDedClks>\n")

    def timegroups(self):
        lists = (("olCompList", "olCompName"), ("olBELList", "olBELName"),
                 ("olPinList", "olPinName"), ("olSigList", "olSigName"),
                 ("olMacList", "olMacName"), ("olBlockList", "olBlockName"))
        for number in range(12):
            container, item = lists[number % len(lists)]
            names = []
            for _ in range(self.count(4, 60)):
                if item == "olPinName":
                    names.append(self.names.register() + "." + self.pick(PINS))
                elif item == "olSigName":
                    names.append(self.names.net())
                elif item == "olMacName":
                    names.append(self.names.register().rsplit("/", 1)[0] + "/mac_%d"
                                 % self.count(0, 31))
                else:
                    names.append(self.names.register())
            self.put("\n    <olTimeGrp>\n"
                     "      <olTimeGrpName>%s_grp_%d</olTimeGrpName>\n"
                     "      <%s>\n%s      </%s>\n"
                     "    </olTimeGrp>\n"
                     % (self.names.clocks[number], number, container,
                        "".join("        <%s>%s</%s>\n" % (item, n, item) for n in names),
                        container))

    def data_sheet(self):
        r = self.rng.random
        names = self.names
        edges = (("olRising", "0.000"), ("olFalling", "180.000"))
        parts = ["\n    <olDataSheet>\n"]
        for clock in names.clocks[:6]:
            parts.append("      <olSUH2ClkList>\n        <olDest>%s</olDest>\n" % clock)
            for _ in range(self.count(3, 16)):
                parts.append("        <olSUH2Clk>\n          <olSrc>%s</olSrc>\n" % names.pad())
                for edge, phase in edges[:self.count(1, 2)]:
                    parts.append(
                        '          <olSUHTime olInternalClk="%s_g" olClkPhase="%s">\n'
                        '            <olSU2ClkTime olEdge="%s">%.3f</olSU2ClkTime>\n'
                        '            <olH2ClkTime olEdge="%s">%.3f</olH2ClkTime>\n'
                        "          </olSUHTime>\n"
                        % (clock, phase, edge, self.uniform(0.5, 3), edge, -self.uniform(0, 1)))
                parts.append("        </olSUH2Clk>\n")
            parts.append("      </olSUH2ClkList>\n")
        for clock in names.clocks[:6]:
            parts.append("      <olClk2PadList>\n        <olSrc>%s</olSrc>\n" % clock)
            for _ in range(self.count(3, 16)):
                parts.append('        <olClk2Pad><olDest>%s</olDest><olTime olEdge="%s">%.3f'
                             "</olTime></olClk2Pad>\n"
                             % (names.pad(), self.pick(("olRising", "olFalling", "olDual")),
                                self.uniform(3, 9)))
            parts.append("      </olClk2PadList>\n")
        for clock in names.clocks[6:9]:
            parts.append('      <olClk2OutList olDestWidth="16">\n        <olSrc>%s</olSrc>\n'
                         % clock)
            for _ in range(self.count(2, 10)):
                pad = attr_escape(names.pad().replace("&lt;", "<").replace("&gt;", ">"))
                for edge, phase in edges[:self.count(1, 2)]:
                    parts.append('        <olClk2Out olOutPad="%s" olMaxTime="%.3f" '
                                 'olMaxEdge="%s" olInternalClk="%s_div2" olClkPhase="%s"/>\n'
                                 % (pad, self.uniform(3, 9), edge, clock, phase))
            parts.append("      </olClk2OutList>\n")
        for clock in names.clocks[:6]:
            parts.append("      <olClk2SUList>\n        <olDest>%s</olDest>\n" % clock)
            for source in names.clocks[:self.count(1, 6)]:
                cells = "".join("<%s>%.3f</%s>" % (tag, self.uniform(1, 8), tag)
                                for tag in ("olRiseRise", "olFallRise", "olRiseFall",
                                            "olFallFall") if r() < 0.7)
                parts.append("        <olClk2SU><olSrc>%s</olSrc>%s</olClk2SU>\n"
                             % (source, cells))
            parts.append("      </olClk2SUList>\n")
        parts.append("      <olPad2PadList>\n")
        for _ in range(self.count(4, 20)):
            parts.append("        <olPad2Pad><olSrc>%s</olSrc><olDest>%s</olDest>"
                         "<olDel>%.3f</olDel></olPad2Pad>\n"
                         % (names.pad(), names.pad(), self.uniform(4, 12)))
        parts.append("      </olPad2PadList>\n      <olOffsetTables>\n")
        for number in range(4):
            rows = []
            worst_setup, worst_hold = 0.0, -9.0
            for _ in range(self.count(2, 12)):
                setup, hold = self.uniform(0.5, 3), -self.uniform(0, 1)
                worst_setup, worst_hold = max(worst_setup, setup), max(worst_hold, hold)
                rows.append(
                    "          <olOffInTblRow>\n            <olSrc>%s</olSrc>\n"
                    '            <olSUHSlackTime olSetupSlack="%.3f" olHoldSlack="%.3f">\n'
                    '              <olSU2ClkTime olEdge="olRising">%.3f</olSU2ClkTime>\n'
                    '              <olH2ClkTime olEdge="olRising">%.3f</olH2ClkTime>\n'
                    "            </olSUHSlackTime>\n          </olOffInTblRow>\n"
                    % (names.pad(), 3 - setup, 1 + hold, setup, hold))
            parts.append(
                '        <olOffsetInTable olDestWidth="16" olWorstWindow="%.3f" '
                'olWorstSetupSlack="%.3f" olWorstHoldSlack="%.3f" olWorstSetup="%.3f" '
                'olWorstHold="%.3f">\n          <olConstName>TS_in_%d</olConstName>\n%s'
                "        </olOffsetInTable>\n"
                % (worst_setup + worst_hold, 3 - worst_setup, 1 + worst_hold, worst_setup,
                   worst_hold, number, "".join(rows)))
            slacks = [self.uniform(-0.3, 1.2) for _ in range(self.count(2, 12))]
            largest = max(slacks)
            parts.append(
                '        <olOffsetOutTable olMaxSlack="%.3f" olMinSlack="%.3f" '
                'olRelSkew="%.3f">\n          <olConstName>TS_out_%d</olConstName>\n%s'
                "        </olOffsetOutTable>\n"
                % (largest, min(slacks), largest - min(slacks), number,
                   "".join('          <olOffOutTblRow olOutPad="%s" olSlack="%.3f" '
                           'olRelSkew="%.3f"/>\n'
                           % (attr_escape(names.pad().replace("&lt;", "<").replace("&gt;", ">")),
                              s, largest - s) for s in slacks)))
        parts.append("      </olOffsetTables>\n    </olDataSheet>\n")
        self.put("".join(parts))

    def constraint_tables(self):
        parts = ["\n    <olConstList>\n"]
        for name, setup, hold, errors, hold_errors, requirement, actual, levels, unit in \
                self.constraints:
            parts.append("      <olConstListItem%s>\n"
                         "        <olConstName>%s</olConstName>\n%s"
                         "        <olReqVal>%g</olReqVal>\n"
                         "        <olActVal>%.3f</olActVal>\n"
                         "        <olLogLvls>%d</olLogLvls>\n"
                         "      </olConstListItem>\n"
                         % (' olUnits="olFreq"' if unit == "MHz" else "", xml_escape(name),
                            "        <olNotMet/>\n" if errors else "", requirement, actual,
                            levels))
        parts.append("    </olConstList>\n"
                     '    <olConstSummaryTable olEmptyConstraints="0">\n')
        for name, setup, hold, errors, hold_errors, requirement, actual, levels, unit in \
                self.constraints:
            parts.append('      <olConstSummary>\n        <olConstName>%s</olConstName>\n'
                         '        <olConstData type="SETUP" slack="%.3f" best="%.3f" '
                         'errors="%d" score="%d"/>\n'
                         % (xml_escape(name), setup, actual, errors - hold_errors,
                            max(0, int(-setup * 1000))))
            if hold is not None:
                parts.append('        <olConstData type="HOLD" slack="%.3f" best="0" '
                             'errors="%d" score="%d"/>\n'
                             % (hold, hold_errors, max(0, int(-hold * 1000))))
            parts.append("      </olConstSummary>\n")
        unmet = sum(1 for c in self.constraints if c[3])
        parts.append("    </olConstSummaryTable>\n"
                     "    <olUnmetConstCnt>%d</olUnmetConstCnt>\n" % unmet)
        self.put("".join(parts))

    def summary_and_footer(self):
        period = max(self.worst_period, 1.0)
        self.put("\n    <olSum>\n"
                 "      <olErrCnt>%d</olErrCnt>\n"
                 "      <olScore>%d</olScore>\n"
                 "      <olConstCov>\n"
                 "        <olPathCnt>%d</olPathCnt>\n"
                 "        <olNetCnt>%d</olNetCnt>\n"
                 "        <olConnCnt>%d</olConnCnt>\n"
                 "        <olPct>%.1f</olPct>\n"
                 "      </olConstCov>\n"
                 "      <olStats>\n"
                 "        <olMinPer>%.3f</olMinPer>\n"
                 '        <olFootnote number="1"/>\n'
                 "        <olMaxFreq>%.3f</olMaxFreq>\n"
                 "        <olMaxNetDel>%.3f</olMaxNetDel>\n"
                 "        <olMaxInAfterClk>%.3f</olMaxInAfterClk>\n"
                 "        <olMaxOutBeforeClk>%.3f</olMaxOutBeforeClk>\n"
                 "      </olStats>\n"
                 "    </olSum>\n"
                 "  </olBody>\n"
                 "  <olFoot>\n"
                 '    <olFootnoteExplanation number="1" text="The minimum period statistic '
                 'assumes all single cycle delays."/>\n'
                 "    <olTimestamp>Thu Oct 15 09:30:12 2026</olTimestamp>\n"
                 "  </olFoot>\n"
                 "</olReport>\n"
                 % (self.errors, self.score, self.paths * 97, self.paths * 11 + 40,
                    self.paths * 37 + 120, 92.0 + 7.9 * self.rng.random(), period,
                    1000.0 / period, self.uniform(1, 2.5), self.uniform(1, 4),
                    self.uniform(4, 9)))

    def closing(self):
        self.timegroups()
        self.data_sheet()
        self.constraint_tables()
        self.summary_and_footer()
        self.flush()

    # Whole reports --------------------------------------------------------------------------

    def write_sized(self, target):
        self.header()
        index = 0
        while self.size() < target:
            self.constraint(index)
            index += 1
        self.closing()

    def write_single_section(self, paths):
        # Short pipeline paths keep a section of 100,000 paths near 100 MB.
        self.header()
        self.short_paths = True
        self.period_constraint(0, paths, 0, 0)
        self.short_paths = False
        self.closing()


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Write a synthetic timing report of at least SIZE bytes.")
    parser.add_argument("size", type=parse_size, metavar="SIZE",
                        help="bytes, with an optional K, M or G suffix (e.g. 100M, 1G)")
    parser.add_argument("out", metavar="OUT", help="file to write ('-' for standard output)")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("--single-section-paths", type=int, metavar="N",
                        help="write one constraint whose path report holds N paths; SIZE is "
                             "then ignored")
    args = parser.parse_args(argv)
    if args.single_section_paths is not None and args.single_section_paths < 1:
        parser.error("--single-section-paths needs a positive count")

    out = sys.stdout.buffer if args.out == "-" else open(args.out, "wb")
    try:
        report = Report(out, args.seed)
        if args.single_section_paths is not None:
            report.write_single_section(args.single_section_paths)
        else:
            report.write_sized(args.size)
    finally:
        if out is not sys.stdout.buffer:
            out.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
