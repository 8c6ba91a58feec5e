// The page's side of the web backend (web_backend.cpp): draws a dialog
// template's controls as HTML at the places the module gives, reads and sets
// their values, and passes the player's clicks and keys back to the module.
// It decides nothing of its own: where Tab goes, which button Enter presses,
// what Esc does, which clicks are commands and every text come from the module.
'use strict';

// The layer's numbers, roles, texts and sizes (web_constants.cpp), handed
// over before the first window.
let Kind, Style, Trait, IDC_STATIC, layer;

function createUi(root, home) {
  const windows = new Map();  // handle → { element, client, controls: Map id → control, parent }
  let module = null;
  let fileRequest = null;     // the file dialog the running command asked for
  let boxOpen = false;
  const boxQueue = [];
  let focusAfterBox = null;
  let busy = null;            // the command under way, until it has ended
  // Until the window's first frame has been drawn (ui.drawn), a focus and a
  // selection wait, and so do the hidden tab pages: the browser then lays out
  // and paints the window once, with only what is shown, instead of again
  // after each focus.
  let drawn = false;
  let focusWhenDrawn = null;
  const selectWhenDrawn = [];

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text) e.textContent = text;
    return e;
  }

  function control(handle, id) {
    const c = windows.get(handle).controls.get(id);
    if (!c) throw new Error(`no control ${id} in window ${handle}`);
    return c;
  }

  // A command from the player: the module's call `name`, one at a time. It
  // starts inside the click, so that a file picker it asks for opens with
  // the click's permission; it may wait for the browser (reading or writing
  // a file) and ends when the module has decided what happened. A press
  // while a command is under way (the second click of a double click) is
  // dropped: two commands never interleave their reads and writes.
  function run(name, ...args) {
    if (busy) return busy;
    const done = module.ccall(name, null, args.map(() => 'number'), args, { async: true });
    const request = fileRequest;
    fileRequest = null;
    busy = done.finally(() => { busy = null; });
    if (request) ui.files.pick(request, (path) => answerFile(path, () => run(name, ...args)));
    return busy;
  }

  // The file the player picked: once the command that asked for it has
  // ended, it runs again and the file dialog answers with the file's path.
  async function answerFile(path, again) {
    while (busy) await busy;
    withUtf8(path, (at) => module._web_answer_file(at));
    return again();
  }

  // Files the platform hands the page (dropped on it, or opened with the
  // installed page), each { file } or { handle }: the module is given the
  // paths of all of them, in their order, and the layer decides what opens.
  // As a command, one at a time; nothing while a message box waits.
  async function openFiles(handle, items) {
    if (busy || boxOpen || items.length === 0) return;
    const paths = await ui.files.take(items);
    const at = ui.newUtf8(paths.join('\n'));
    try {
      await run('web_files_dropped', handle, at);
    } finally {
      module._free(at);
    }
  }

  // A drag that carries files, not text or a link.
  const carriesFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');

  // A file dragged anywhere over the page shows the layer's hint; dropped,
  // it goes to the window. Where the browser gives a dropped file's handle,
  // saves write back into the file.
  function takeDrops(handle) {
    const hint = element('div', 'drophint', layer.dropHint);
    hint.hidden = true;
    hint.setAttribute('role', 'status');
    document.body.append(hint);
    let depth = 0;  // dragenter and dragleave come for every element crossed
    const over = (shown) => {
      hint.hidden = !shown;
      if (!shown) depth = 0;
    };
    document.addEventListener('dragenter', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      ++depth;
      over(true);
    });
    document.addEventListener('dragover', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('dragleave', (event) => {
      if (carriesFiles(event) && --depth <= 0) over(false);
    });
    document.addEventListener('drop', (event) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      over(false);
      // A handle is asked for within the event, and the file too.
      const dropped = [...event.dataTransfer.items].filter((item) => item.kind === 'file').map((item) => ({
        file: item.getAsFile(),
        handle: typeof item.getAsFileSystemHandle === 'function' ? item.getAsFileSystemHandle().catch(() => null) : null,
      }));
      (async () => {
        const items = [];
        for (const { file, handle: asked } of dropped) {
          const fileHandle = await asked;
          items.push(fileHandle?.kind === 'file' ? { handle: fileHandle } : { file });
        }
        await openFiles(handle, items);
      })();
    });
  }

  // `text` in the module's memory for the length of `use`.
  function withUtf8(text, use) {
    const at = ui.newUtf8(text);
    try {
      return use(at);
    } finally {
      module._free(at);
    }
  }

  // The control an element belongs to: the innermost, as a page lies inside
  // the tab control that hosts it.
  function where(target) {
    const e = target.closest && target.closest('[data-control]');
    if (!e) return null;
    const [handle, id] = e.dataset.control.split(' ').map(Number);
    return { handle, id };
  }

  // WebKitGTK names Shift+Tab's key nothing ("Unidentified"), at the Tab key.
  const isTab = (event) => event.key === 'Tab' || (event.key === 'Unidentified' && event.code === 'Tab');

  function onKey(event, topHandle) {
    if (event.isComposing || event.altKey || event.ctrlKey || event.metaKey) return;
    const at = () => where(event.target) || { handle: topHandle, id: IDC_STATIC };
    if (event.key === 'Enter') {
      event.preventDefault();
      const { handle, id } = at();
      run('web_key_enter', handle, id);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      const { handle } = at();
      run('web_key_escape', handle);
    } else if (isTab(event)) {
      event.preventDefault();
      const { handle, id } = at();
      if (!busy) module._web_key_tab(handle, id, event.shiftKey ? 1 : 0);
    }
  }

  function place(e, left, top, width, height) {
    e.style.left = `${left}px`;
    e.style.top = `${top}px`;
    e.style.width = `${width}px`;
    e.style.height = `${height}px`;
  }

  const controlId = (handle, index) => `c${handle}-${index}`;

  function named(e, name) {
    if (name) e.setAttribute('aria-label', name);
  }

  function focusable(e, traits) {
    e.tabIndex = traits & Trait.InTabCycle ? 0 : -1;
  }

  function clicks(e, traits, handle, id) {
    if (traits & Trait.ReportsClicks) e.addEventListener('click', () => run('web_command', handle, id));
  }

  // Keys typed into a digits-only edit: anything but digits is dropped, as
  // the desktop's number boxes do; pasted text goes in whole.
  function digitsOnly(event) {
    if (event.inputType === 'insertText' && event.data && /[^0-9]/.test(event.data)) event.preventDefault();
  }

  function makeControl(handle, id, kind, text, styles, traits, name) {
    switch (kind) {
      case Kind.PushButton:
      case Kind.DefPushButton: {
        const b = element('button', kind === Kind.DefPushButton ? 'button default' : 'button', text);
        b.type = 'button';
        focusable(b, traits);
        clicks(b, traits, handle, id);
        return { element: b, input: b };
      }
      case Kind.CheckBox: {
        const l = element('label', 'check');
        const i = document.createElement('input');
        i.type = 'checkbox';
        named(i, name);
        focusable(i, traits);
        clicks(i, traits, handle, id);
        const t = element('span', '', text);
        l.append(i, t);
        return { element: l, input: i, label: t };
      }
      case Kind.Edit: {
        const i = document.createElement('input');
        i.type = 'text';
        i.className = 'edit';
        i.spellcheck = false;
        i.autocomplete = 'off';
        named(i, name);
        focusable(i, traits);
        if (styles & Style.Digits) {
          i.inputMode = 'numeric';
          i.addEventListener('beforeinput', digitsOnly);
        }
        if (styles & Style.RightAlign) i.classList.add('right');
        if (styles & Style.ReadOnly) i.readOnly = true;
        i.value = text;
        return { element: i, input: i };
      }
      case Kind.DropDownList: {
        const s = document.createElement('select');
        s.className = 'list';
        named(s, name);
        focusable(s, traits);
        return { element: s, input: s };
      }
      case Kind.GroupBox: {
        const g = element('div', 'group');
        g.setAttribute('role', layer.role[kind]);
        named(g, text);
        g.append(element('span', 'legend', text));
        return { element: g };
      }
      case Kind.TabControl: {
        const t = element('div', 'tabctl');
        const strip = element('div', 'tabs');
        strip.setAttribute('role', layer.role[kind]);
        const body = element('div', 'tabbody');
        t.append(strip, body);
        // A tab control without tabs takes the focus on its strip, as on
        // the desktops; the layer alone puts it there.
        strip.tabIndex = -1;
        const c = { element: t, strip, tabs: [], pages: [], selected: 0, traits };
        // The layer's keys: a move along the tabs, or a press of the focused tab.
        strip.addEventListener('keydown', (event) => {
          if (event.key === layer.tabPressKey) {
            event.preventDefault();
            pressTab(handle, id, c.selected);
            return;
          }
          const move = layer.tabKeys[event.key];
          if (move === undefined) return;
          event.preventDefault();
          if (busy) return;
          const index = module._web_tab_after_move(move, c.selected, c.tabs.length);
          if (index < 0 || index === c.selected) return;
          selectTab(handle, id, index);
          c.tabs[index].focus();  // the keys stay on the tabs, at the selected one
          run('web_tab_changed', handle, id);
        });
        return c;
      }
      case Kind.Rule: {
        const r = element('div', 'rule');
        r.setAttribute('role', layer.role[kind]);
        return { element: r };
      }
      default: {
        const s = element('div', styles & Style.Multiline ? 'static multiline' : 'static', text);
        return { element: s };
      }
    }
  }

  // A press on a tab (the pointer, or the layer's key on the focused one):
  // the tab is selected first, as the native control does, then reported.
  function pressTab(handle, id, index) {
    const c = control(handle, id);
    if (busy || !c.tabs[index]) return;
    c.tabs[index].focus();
    selectTab(handle, id, index);
    run('web_tab_pressed', handle, id);
  }

  // A tab names its page, and controls it, once both are there.
  function linkTab(c, index) {
    const tab = c.tabs[index];
    const page = c.pages[index];
    if (!tab || !page) return;
    tab.setAttribute('aria-controls', page.id);
    page.setAttribute('aria-labelledby', tab.id);
  }

  function selectTab(handle, id, index) {
    const c = control(handle, id);
    c.selected = index;
    c.tabs.forEach((tab, i) => {
      tab.setAttribute('aria-selected', i === index ? 'true' : 'false');
      tab.tabIndex = i === index && c.traits & Trait.InTabCycle ? 0 : -1;
    });
  }

  const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');

  function showSelectedRow(c) {
    c.input.innerHTML = c.row < 0 ? '' : `<option>${escapeHtml(c.rows[c.row])}</option>`;
    c.input.selectedIndex = c.row < 0 ? -1 : 0;
  }

  function showAllRows(c) {
    if (c.allShown) return;
    c.allShown = true;
    c.input.innerHTML = c.rows.map((r) => `<option>${escapeHtml(r)}</option>`).join('');
    c.input.selectedIndex = c.row;
  }

  // A page that waits builds what the module told it, in the order told, the
  // moment it is shown or asked about, or once the first frame is drawn.
  function build(handle) {
    const w = windows.get(handle);
    if (!w || !w.waiting) return;
    const waiting = w.waiting;
    w.waiting = null;
    for (const step of waiting) step();
  }

  function showNextBox() {
    const box = boxQueue.shift();
    if (!box) {
      boxOpen = false;
      if (focusAfterBox) focusAfterBox.focus();
      focusAfterBox = null;
      return;
    }
    boxOpen = true;
    const d = element('dialog', 'messagebox');
    d.setAttribute('role', 'alertdialog');
    d.setAttribute('aria-modal', 'true');
    const caption = element('div', 'caption', box.caption);
    caption.id = 'messagebox-caption';
    const body = element('div', 'body');
    const icon = element('span', ['icon', 'icon warning', 'icon stop'][box.icon] || 'icon');
    if (box.icon) icon.setAttribute('aria-hidden', 'true');
    const text = element('p', 'text', box.text);
    text.id = 'messagebox-text';
    body.append(icon, text);
    const form = element('form', 'buttons');
    form.method = 'dialog';
    const ok = element('button', 'button default', layer.okText);
    ok.value = 'ok';
    ok.autofocus = true;
    form.append(ok);
    d.append(caption, body, form);
    d.setAttribute('aria-labelledby', caption.id);
    d.setAttribute('aria-describedby', text.id);
    d.addEventListener('close', () => {
      d.remove();
      showNextBox();
    });
    document.body.append(d);
    d.showModal();
    ok.focus();
  }

  // Called by the module (web_backend.cpp).
  const ui = {
    attach(m) { module = m; },
    constants(c) {
      ({ Kind, Style, Trait, IDC_STATIC } = c);
      layer = c;
      const px = (name, value) => document.documentElement.style.setProperty(name, `${value}px`);
      px('--touch', c.px.touchTarget);
      px('--text', c.px.touchText);
      px('--frame', c.px.windowFrame);
      px('--margin', c.px.pageMargin);
      px('--tab-inset', c.px.tabInset);
      px('--tab-width', c.px.tabWidth);
      px('--tab-height', c.px.tabHeight);
      px('--tab-raise', c.px.tabRaise);
      if (ui.narrow) ui.narrow.constants(c);
    },
    files: null,
    withUtf8,
    // A text for the module, which frees it.
    newUtf8(text) {
      const size = module.lengthBytesUTF8(text) + 1;
      const at = module._malloc(size);
      module.stringToUTF8(text, at, size);
      return at;
    },
    // `tab`: the index of the tab whose page this is, or -1.
    window(handle, parent, hostId, tab, caption, width, height) {
      const w = { controls: new Map(), enabled: new Map(), parent };
      if (parent === 0) {
        w.element = element('div', 'window');
        w.element.setAttribute('role', 'dialog');
        w.element.setAttribute('aria-label', caption);
        const bar = element('div', 'caption');
        w.icon = element('img', 'icon');
        w.icon.alt = '';
        w.icon.hidden = true;
        bar.append(w.icon, element('span', '', caption));
        w.client = element('div', 'client');
        w.client.style.width = `${width}px`;
        w.client.style.height = `${height}px`;
        w.element.append(bar, w.client);
        w.element.addEventListener('keydown', (event) => onKey(event, handle));
        document.title = caption;
        root.append(w.element);
        takeDrops(handle);
      } else {
        w.element = w.client = element('div', 'page');
        place(w.element, 0, 0, width, height);
        const host = control(parent, hostId);
        host.element.append(w.element);
        if (tab >= 0) {
          if (!drawn) w.waiting = [];
          w.element.id = `page-${handle}`;
          w.element.setAttribute('role', 'tabpanel');
          host.pages[tab] = w.element;
          linkTab(host, tab);
        }
      }
      windows.set(handle, w);
    },
    // `label`, `group`: the template index of the label that shows the
    // control's name and of the frame it lies in, or -1 (the layer's rules).
    // The control is named by that label, once; the frame describes it.
    control(handle, index, id, kind, left, top, width, height, text, styles, traits, name, label, group) {
      const c = makeControl(handle, id, kind, text, styles, traits, label < 0 ? name : '');
      c.kind = kind;
      c.element.id = controlId(handle, index);
      const heard = c.input || c.element;
      if (label >= 0) heard.setAttribute('aria-labelledby', controlId(handle, label));
      if (group >= 0) heard.setAttribute('aria-describedby', controlId(handle, group));
      place(c.element, left, top, width, height);
      if (styles & Style.Disabled) ui.setEnabled(handle, id, false, c);
      windows.get(handle).client.append(c.element);
      if (id === IDC_STATIC) return;
      c.element.dataset.control = `${handle} ${id}`;
      windows.get(handle).controls.set(id, c);
    },
    setText(handle, id, text) {
      const c = control(handle, id);
      if (c.kind === Kind.Edit) c.input.value = text;
      else (c.label || c.element).textContent = text;
    },
    text(handle, id) {
      const c = control(handle, id);
      return c.kind === Kind.Edit ? c.input.value : (c.label || c.element).textContent;
    },
    setEnabled(handle, id, enabled, c = control(handle, id)) {
      if (c.input) c.input.disabled = !enabled;
      c.element.classList.toggle('disabled', !enabled);
    },
    // As told, which a page not built yet answers too.
    isEnabled(handle, id) {
      const enabled = windows.get(handle).enabled.get(id);
      if (enabled === undefined) throw new Error(`no control ${id} in window ${handle}`);
      return enabled ? 1 : 0;
    },
    setChecked(handle, id, checked) { control(handle, id).input.checked = !!checked; },
    isChecked(handle, id) { return control(handle, id).input.checked ? 1 : 0; },
    // A list holds its rows as one text until it is first used (focused,
    // pressed, touched): until then the <select> shows only the selected
    // row, so that a window of many long lists is drawn at once. Then every
    // row goes in with one parse, not a call per row.
    setRows(handle, id, joined) {
      const c = control(handle, id);
      c.rows = joined.split('\n');
      c.rows.pop();
      c.row = -1;
      if (!c.lazy) {
        c.lazy = true;
        for (const event of ['focus', 'pointerdown', 'mousedown', 'touchstart', 'keydown']) {
          c.input.addEventListener(event, () => showAllRows(c), { capture: true });
        }
      }
      c.allShown = false;
      showSelectedRow(c);
    },
    selectRow(handle, id, row) {
      const c = control(handle, id);
      c.row = row;
      if (c.allShown) c.input.selectedIndex = row;
      else showSelectedRow(c);
    },
    selectedRow(handle, id) {
      const c = control(handle, id);
      return c.allShown ? c.input.selectedIndex : c.row;
    },
    focus(handle, id) {
      if (!drawn) {
        focusWhenDrawn = { handle, id };
        return;
      }
      const c = control(handle, id);
      const target = c.kind === Kind.TabControl ? c.tabs[c.selected] ?? c.strip : c.input;
      if (!target) return;
      if (boxOpen) focusAfterBox = target;
      else target.focus();
    },
    focusedControl(handle) {
      if (focusWhenDrawn) return focusWhenDrawn.handle === handle ? focusWhenDrawn.id : IDC_STATIC;
      const at = where(document.activeElement);
      return at && at.handle === handle ? at.id : IDC_STATIC;
    },
    selectAllText(handle, id) {
      if (drawn) control(handle, id).input.select();
      else selectWhenDrawn.push(() => ui.selectAllText(handle, id));
    },
    insertTab(handle, id, index, title) {
      const c = control(handle, id);
      const tab = element('button', 'tab', title);
      tab.type = 'button';
      tab.id = `tab-${handle}-${id}-${c.tabs.length}`;
      tab.setAttribute('role', 'tab');
      tab.addEventListener('mousedown', (event) => {
        event.preventDefault();
        pressTab(handle, id, c.tabs.indexOf(tab));
      });
      c.strip.insertBefore(tab, c.tabs[index] || null);
      c.tabs.splice(index, 0, tab);
      linkTab(c, index);
      selectTab(handle, id, c.selected);
    },
    focusedTab(handle, id) { return control(handle, id).selected; },
    selectTab(handle, id, index) {
      selectTab(handle, id, index);
      ui.focus(handle, id);
    },
    show(handle, shown) {
      if (shown) build(handle);
      windows.get(handle).element.hidden = !shown;
    },
    place(handle, left, top, width, height) { place(windows.get(handle).element, left, top, width, height); },
    showProgramIcon(handle) {
      const w = windows.get(handle);
      if (!w.icon) return;
      w.icon.src = `icons/${root.dataset.program}.png`;
      w.icon.hidden = false;
    },
    end(handle) {
      if (windows.get(handle).parent === 0) location.assign(home);
    },
    messageBox(text, caption, icon) {
      if (!boxOpen && document.activeElement !== document.body) focusAfterBox = document.activeElement;
      boxQueue.push({ text, caption, icon });
      if (!boxOpen) showNextBox();
    },
    narrow: null,
    narrowLayout(handle, rows) { if (ui.narrow) ui.narrow.plan(windows.get(handle), rows); },
    requestFile(handle, label, pattern) { fileRequest = { handle, label, pattern: pattern.trim() }; },
    openFiles,
    // The window's first frame is on the screen: the waiting pages are built
    // and the focus goes where the module put it.
    drawn() {
      drawn = true;
      for (const handle of windows.keys()) build(handle);
      for (const select of selectWhenDrawn.splice(0)) select();
      const to = focusWhenDrawn;
      focusWhenDrawn = null;
      if (to) ui.focus(to.handle, to.id);
    },
  };
  // What the module tells a waiting page waits with it (whether a control is
  // enabled is noted at once); what it asks of one builds it first.
  const noted = {
    control: (w, index, id, kind, left, top, width, height, text, styles) => {
      if (id !== IDC_STATIC) w.enabled.set(id, !(styles & Style.Disabled));
    },
    setEnabled: (w, id, enabled) => w.enabled.set(id, !!enabled),
  };
  for (const name of ['control', 'setText', 'setEnabled', 'setChecked', 'setRows', 'selectRow', 'insertTab', 'narrowLayout']) {
    const now = ui[name];
    ui[name] = (handle, ...args) => {
      const w = windows.get(handle);
      noted[name]?.(w, ...args);
      if (w?.waiting) w.waiting.push(() => now(handle, ...args));
      else now(handle, ...args);
    };
  }
  for (const name of ['text', 'isChecked', 'selectedRow', 'focusedTab', 'selectTab']) {
    const now = ui[name];
    ui[name] = (handle, ...args) => {
      build(handle);
      return now(handle, ...args);
    };
  }
  return ui;
}
