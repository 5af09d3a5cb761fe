// The review page's script. Every piece of text from the book or the
// keyword list comes from the JSON data element and goes into the page
// through textContent, value or createTextNode: never as markup.
(function () {
  'use strict';
  var SVG = 'http://www.w3.org/2000/svg';
  var data = JSON.parse(document.getElementById('data').textContent);
  var labels = data.labels;
  var pageCount = Math.max(1, labels.length);
  var storeKey = 'leafcite-review:' + data.key;
  var container = document.getElementById('rows');
  var filterBox = document.getElementById('filter');
  var sortBox = document.getElementById('sort');
  var countBox = document.getElementById('count');
  var noteBox = document.getElementById('note');

  var rows = data.rows.map(function (r, i) {
    var occurrences = 0;
    for (var k = 0; k < r[3].length; k++) occurrences += r[3][k];
    return {
      index: i, line: r[0], heading: r[1], pages: r[2], counts: r[3], locators: r[4],
      contexts: r[5], occurrences: occurrences, ticked: true, edited: null, el: null,
      rendered: false, visible: true
    };
  });
  var order = rows.slice();  // the rows as shown, sorted
  var current = -1;          // the position in `order` of the current row

  if (data.book) {
    document.title = data.book + ' \u2014 keyword review';
    document.getElementById('title').textContent = 'Keyword review: ' + data.book;
  }

  // The state kept in the browser: the unticked rows and the edited headings.
  function loadState() {
    var saved = null;
    try {
      saved = JSON.parse(window.localStorage.getItem(storeKey) || 'null');
    } catch (e) {
      saved = null;
    }
    if (!saved || typeof saved !== 'object') return;
    (saved.unticked || []).forEach(function (i) {
      if (rows[i]) rows[i].ticked = false;
    });
    var edits = saved.edits || {};
    Object.keys(edits).forEach(function (i) {
      if (rows[i] && typeof edits[i] === 'string') rows[i].edited = edits[i];
    });
  }

  function saveState() {
    var unticked = [];
    var edits = {};
    rows.forEach(function (row) {
      if (!row.ticked) unticked.push(row.index);
      if (row.edited !== null) edits[row.index] = row.edited;
    });
    try {
      window.localStorage.setItem(storeKey, JSON.stringify({ unticked: unticked, edits: edits }));
    } catch (e) {
      // Storage can be off or full; the page works on without it.
    }
  }

  // The keyword line that Save writes for an edited heading: line breaks
  // and runs of white space as single blanks and none at either end (no
  // token of the text could equal it otherwise); null when nothing is left
  // or it begins with '#', a line that leafcite skips as a comment.
  function keywordLine(text) {
    var line = text.replace(/\s+/g, ' ').trim();
    return line === '' || line.charAt(0) === '#' ? null : line;
  }

  function pageName(p) {
    return labels[p] ? 'p. ' + labels[p] : 'page ' + (p + 1);
  }

  function svg(name, attributes) {
    var el = document.createElementNS(SVG, name);
    Object.keys(attributes).forEach(function (a) {
      el.setAttribute(a, String(attributes[a]));
    });
    return el;
  }

  function titled(el, text) {
    var title = document.createElementNS(SVG, 'title');
    title.textContent = text;
    el.appendChild(title);
    return el;
  }

  // The dispersion strip: the book from left to right, the top-level
  // sections as faint ticks, a mark on each page that holds the term, the
  // darker the more often it occurs there.
  function strip(row) {
    var width = Math.max(0.9, pageCount / 400);  // a mark: a page, at least a pixel
    var tick = pageCount / 300;                    // a tick: about a pixel
    var s = svg('svg', {
      'class': 'strip', viewBox: '0 0 ' + pageCount + ' 16', preserveAspectRatio: 'none',
      role: 'img'
    });
    s.appendChild(svg('rect', { 'class': 'bg', x: 0, y: 4, width: pageCount, height: 12 }));
    data.sections.forEach(function (section) {
      s.appendChild(titled(svg('rect', {
        'class': 'sec', x: section[1], y: 0, width: tick, height: 16
      }), section[0] + ' (' + pageName(section[1]) + ')'));
    });
    var most = 1;
    row.counts.forEach(function (c) { most = Math.max(most, c); });
    var scale = Math.log(1 + most);
    row.pages.forEach(function (p, k) {
      var c = row.counts[k] || 1;
      var opacity = 0.3 + 0.7 * Math.log(1 + c) / scale;
      s.appendChild(titled(svg('rect', {
        'class': 'm', x: p, y: 4, width: width, height: 12, 'fill-opacity': opacity.toFixed(2)
      }), pageName(p) + ': ' + c + (c === 1 ? ' occurrence' : ' occurrences')));
    });
    return s;
  }

  function element(name, className, text) {
    var el = document.createElement(name);
    if (className) el.className = className;
    if (text !== undefined) el.textContent = text;
    return el;
  }

  function showTicked(row) {
    if (!row.el) return;
    row.el.classList.toggle('off', !row.ticked);
    if (row.rendered) row.el.querySelector('.tick').checked = row.ticked;
  }

  // Fills in a row's contents when it first comes into view.
  function render(row) {
    if (row.rendered) return;
    row.rendered = true;
    var el = row.el;
    var tick = element('input', 'tick');
    tick.type = 'checkbox';
    tick.checked = row.ticked;
    tick.setAttribute('aria-label', 'Keep this keyword');
    tick.addEventListener('focus', function () { setCurrent(order.indexOf(row), false); });
    tick.addEventListener('change', function () {
      row.ticked = tick.checked;
      showTicked(row);
      saveState();
      updateCount();
    });
    var heading = element('input', 'heading');
    heading.type = 'text';
    heading.value = row.edited !== null ? row.edited : row.heading;
    heading.classList.toggle('edited', row.edited !== null);
    heading.setAttribute('aria-label', 'Heading');
    heading.addEventListener('input', function () {
      row.edited = heading.value === row.heading ? null : heading.value;
      heading.classList.toggle('edited', row.edited !== null);
      saveState();
    });
    // When the edit is done, the field shows the line that Save writes; a
    // heading that cannot be a keyword line goes back to the row's own.
    heading.addEventListener('change', function () {
      var line = keywordLine(heading.value);
      noteBox.textContent = line === null ? 'Row ' + (row.index + 1) +
        ': a heading cannot be empty or begin with #; the row keeps its own.' : '';
      heading.value = line === null ? row.heading : line;
      row.edited = heading.value === row.heading ? null : heading.value;
      heading.classList.toggle('edited', row.edited !== null);
      saveState();
    });
    heading.addEventListener('focus', function () { setCurrent(order.indexOf(row), false); });
    var stats = element('span', 'stats', row.occurrences + ' \u00d7 on ' + row.pages.length +
                        (row.pages.length === 1 ? ' page' : ' pages'));
    el.appendChild(tick);
    el.appendChild(element('span', 'num', String(row.index + 1)));
    el.appendChild(heading);
    el.appendChild(stats);
    el.appendChild(strip(row));
    // A page whose label is empty has an empty locator.
    el.appendChild(element('div', 'loc', row.pages.length === 0 ? 'not found'
      : row.locators.replace(/[ ,]/g, '') === '' ? '(pages without a label)' : row.locators));
    if (row.contexts.length > 0) {
      var list = element('ul', 'ctx');
      row.contexts.forEach(function (c) {
        var item = element('li');
        item.appendChild(element('span', 'pl', pageName(c[0])));
        item.appendChild(document.createTextNode(c[1]));
        item.appendChild(element('mark', '', c[2]));
        item.appendChild(document.createTextNode(c[3]));
        list.appendChild(item);
      });
      el.appendChild(list);
    }
    showTicked(row);
  }

  // The rows are laid out in blocks of BLOCK rows: the browser skips the
  // layout and painting of blocks out of view (content-visibility), and a
  // block's rows are rendered when it comes near the view. So 5,000 rows
  // cost what a screenful costs.
  var BLOCK = 100;
  var parked = element('div', 'parked');  // the rows that the filter hides
  parked.hidden = true;
  container.parentNode.appendChild(parked);
  var blockRows = new Map();
  var observer = 'IntersectionObserver' in window ? new IntersectionObserver(function (entries) {
    entries.forEach(function (entry) {
      if (!entry.isIntersecting) return;
      blockRows.get(entry.target).forEach(render);
      observer.unobserve(entry.target);
    });
  }, { rootMargin: '1000px 0px' }) : null;

  rows.forEach(function (row) {
    var el = element('div', 'row');
    el.dataset.i = String(row.index);
    el.addEventListener('click', function (event) {
      if (event.target === el) setCurrent(order.indexOf(row), false);
    });
    row.el = el;
    showTicked(row);
  });

  function updateCount() {
    var ticked = 0;
    var shown = 0;
    rows.forEach(function (row) {
      if (row.ticked) ticked++;
      if (row.visible) shown++;
    });
    countBox.textContent = ticked + ' of ' + rows.length + ' ticked' +
      (shown < rows.length ? ', ' + shown + ' shown' : '');
  }

  // Puts the shown rows, in their order, into blocks, and the others aside.
  function layout() {
    if (observer) observer.disconnect();
    blockRows = new Map();
    var shown = order.filter(function (row) { return row.visible; });
    var fragment = document.createDocumentFragment();
    for (var i = 0; i < shown.length; i += BLOCK) {
      var block = element('div', 'block');
      var members = shown.slice(i, i + BLOCK);
      members.forEach(function (row) { block.appendChild(row.el); });
      // The height the block is taken to have until it is first laid out.
      block.style.containIntrinsicSize = 'auto ' + (members.length * 7) + 'em';
      blockRows.set(block, members);
      fragment.appendChild(block);
    }
    order.forEach(function (row) {
      if (!row.visible) parked.appendChild(row.el);
    });
    container.replaceChildren(fragment);
    blockRows.forEach(function (members, block) {
      if (observer) {
        observer.observe(block);
      } else {
        members.forEach(render);
      }
    });
  }

  function applyFilter() {
    var needle = filterBox.value.toLowerCase();
    rows.forEach(function (row) {
      var heading = row.edited !== null ? row.edited : row.heading;
      row.visible = needle === '' || heading.toLowerCase().indexOf(needle) >= 0 ||
        row.line.toLowerCase().indexOf(needle) >= 0;
      row.el.hidden = !row.visible;
    });
    // The keys act on a row that is shown only.
    var row = currentRow();
    if (row && !row.visible) setCurrent(-1, false);
    layout();
    updateCount();
  }

  function applySort() {
    var how = sortBox.value;
    order = rows.slice();
    if (how === 'alpha') {
      order.sort(function (a, b) {
        var ha = a.edited !== null ? a.edited : a.heading;
        var hb = b.edited !== null ? b.edited : b.heading;
        return ha.localeCompare(hb) || a.index - b.index;
      });
    } else if (how === 'pages') {
      order.sort(function (a, b) { return b.pages.length - a.pages.length || a.index - b.index; });
    }
    var row = current >= 0 ? currentRow() : null;
    layout();
    current = row ? order.indexOf(row) : -1;
  }

  function currentRow() { return current >= 0 && current < order.length ? order[current] : null; }

  function setCurrent(position, scroll) {
    var old = currentRow();
    if (old) old.el.classList.remove('current');
    current = position;
    var row = currentRow();
    if (!row) return;
    row.el.classList.add('current');
    if (scroll) {
      render(row);
      row.el.scrollIntoView({ block: 'nearest' });
    }
  }

  // The next shown row from the current one in direction `step`.
  function move(step) {
    var p = current;
    for (;;) {
      p += step;
      if (p < 0 || p >= order.length) return;
      if (order[p].visible) break;
    }
    setCurrent(p, true);
  }

  function toggle(row) {
    row.ticked = !row.ticked;
    showTicked(row);
    saveState();
    updateCount();
  }

  function saveList() {
    var lines = [];
    rows.forEach(function (row) {
      if (!row.ticked) return;
      lines.push((row.edited !== null && keywordLine(row.edited)) || row.line);
    });
    var text = lines.length > 0 ? lines.join('\n') + '\n' : '';
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
    link.download = 'keywords.txt';
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  document.addEventListener('keydown', function (event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    var target = event.target;
    if (target.classList && target.classList.contains('heading')) {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        target.blur();
      }
      return;
    }
    if (target === filterBox) {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        filterBox.blur();
      }
      return;
    }
    if (target.tagName === 'SELECT' || (target.tagName === 'INPUT' && target.type !== 'checkbox')) {
      return;
    }
    var row = currentRow();
    if (event.key === 'j') {
      move(1);
    } else if (event.key === 'k') {
      move(-1);
    } else if (event.key === 'x' && row) {
      toggle(row);
    } else if (event.key === 'e' && row) {
      render(row);
      var heading = row.el.querySelector('.heading');
      heading.focus();
      heading.select();
    } else if (event.key === '/') {
      filterBox.focus();
    } else {
      return;
    }
    event.preventDefault();
  });

  filterBox.addEventListener('input', applyFilter);
  sortBox.addEventListener('change', applySort);
  document.getElementById('save').addEventListener('click', saveList);

  loadState();
  rows.forEach(showTicked);
  applyFilter();
  document.body.dataset.ready = 'true';
})();
