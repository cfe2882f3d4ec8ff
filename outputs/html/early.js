// The script in the page's head, which runs before the report text arrives. The browser says when
// it starts to lay out a chunk (the chunk comes near the view), and page.js turns that chunk's
// links into elements then; until page.js runs, the chunks are queued here.
(function () {
  // The text is laid out once, when all of it is in, rather than again and again as it
  // arrives: that is what makes a large report slow to open.
  document.documentElement.classList.add('qv-loading');
  // A page cut short (its writer killed) has no script at the end: show its text all the same.
  document.addEventListener('DOMContentLoaded', function () {
    document.documentElement.classList.remove('qv-loading');
  });
  var hook = window.qvNear = {queue: [], handle: null,
                              supported: 'ContentVisibilityAutoStateChangeEvent' in window};
  document.addEventListener('contentvisibilityautostatechange', function (e) {
    if (e.skipped) return;
    if (hook.handle) hook.handle(e.target); else hook.queue.push(e.target);
  }, true);
})();
