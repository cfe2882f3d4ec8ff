// Sorting of the comparison's tables. A click on a column's heading orders the rows by that
// column, ascending; a second click reverses the order. The columns whose heading has
// data-type="num" sort by the number in each cell's data-v attribute (the figure unrounded, or
// the rank of a status), the others by their text; a cell without a value sorts last either
// way, and rows that compare equal keep their order.
//
// A long table arrives with its first rows in its first body and the others in a second, hidden
// one, which the browser does not lay out; sorting orders all the rows and shows as many as
// were shown, and the button after the table shows the rest.
'use strict';

(function () {
  const collator = new Intl.Collator(undefined, { numeric: true });

  function sortKey(cell, numeric) {
    if (numeric) {
      const value = cell.getAttribute('data-v');
      return value === null || value === '' ? null : Number(value);
    }
    return cell.textContent;
  }

  function compareKeys(a, b) {
    if (a === null || b === null)
      return a === null ? (b === null ? 0 : 1) : -1;
    return typeof a === 'number' ? a - b : collator.compare(a, b);
  }

  // Puts rows in order into the table: the first `shown` into the shown body, the others into
  // the hidden one.
  function place(table, rows, shown) {
    const [visible, rest] = table.tBodies;
    const first = document.createDocumentFragment();
    const others = document.createDocumentFragment();
    rows.forEach((row, index) => (index < shown ? first : others).appendChild(row));
    visible.appendChild(first);
    if (rest)
      rest.appendChild(others);
  }

  function setUp(table) {
    const state = { rows: Array.from(table.querySelectorAll(':scope > tbody > tr')) };
    state.shown = table.tBodies[0].rows.length;
    const headings = table.tHead.rows[0].cells;

    function sortBy(column) {
      const heading = headings[column];
      const ascending = heading.getAttribute('aria-sort') !== 'ascending';
      for (const other of headings)
        other.removeAttribute('aria-sort');
      heading.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
      const numeric = heading.dataset.type === 'num';
      const keyed = state.rows.map((row, order) =>
        ({ row, order, key: sortKey(row.cells[column], numeric) }));
      keyed.sort((a, b) => {
        // Missing values stay last whichever way the column is sorted.
        if (a.key === null || b.key === null)
          return compareKeys(a.key, b.key) || a.order - b.order;
        const order = compareKeys(a.key, b.key);
        return (ascending ? order : -order) || a.order - b.order;
      });
      state.rows = keyed.map((entry) => entry.row);
      place(table, state.rows, state.shown);
    }

    Array.from(headings).forEach((heading, column) => {
      const button = heading.querySelector('button');
      if (button)
        button.addEventListener('click', () => sortBy(column));
    });
    const more = table.parentElement.querySelector('.more');
    if (more) {
      more.querySelector('button').addEventListener('click', () => {
        state.shown = state.rows.length;
        place(table, state.rows, state.shown);
        more.remove();
      });
    }
  }

  for (const table of document.querySelectorAll('table.sortable'))
    setUp(table);
  document.documentElement.dataset.ready = '';
})();
