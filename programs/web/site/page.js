// A program's page: loads the module, runs the program named by the page and
// fits its window to the screen.
'use strict';

(async () => {
  const root = document.getElementById('program');
  const ui = createUi(root, 'index.html');
  ui.files = createFiles(ui);
  ui.narrow = createNarrow(root);
  let module;
  try {
    module = await new Promise((resolve, reject) => {
      const instantiateWasm = (imports, ready) => instantiateTavo(imports, ready, reject);
      createTavo({ ui, files: ui.files, instantiateWasm }).then(resolve, reject);
    });
  } catch (error) {
    // No module, so no window to say it in: the page's own line says it.
    document.getElementById('unsupported').hidden = false;
    document.documentElement.dataset.failed = 'true';
    throw error;
  }
  performance.mark('tavo-module');
  ui.attach(module);
  ui.files.attach(module);
  ui.withUtf8(root.dataset.program, (at) => module._web_run(at));

  // The files the installed page was opened with (the file manager's "Open
  // with"), as handles: saves write back into them.
  if ('launchQueue' in window) {
    window.launchQueue.setConsumer((params) => ui.openFiles(1, [...(params.files ?? [])].filter((h) => h.kind === 'file').map((handle) => ({ handle }))));
  }

  // A screen too narrow for the window's template takes the narrow layout;
  // the module decides. Before the first frame it is told the window's width
  // with no scroll bar taken off (the width as laid out would have the page
  // lay itself out now); after it, and on every resize, the width as laid out.
  const fit = (width) => ui.narrow.show(module._web_narrow(1, width) === 1);
  const fitLaidOut = () => fit(document.documentElement.clientWidth);
  fit(innerWidth);
  addEventListener('resize', fitLaidOut);
  performance.mark('tavo-ready');
  // After the first frame: the focus, and the tab pages not shown yet.
  requestAnimationFrame(() => setTimeout(() => {
    ui.drawn();
    fitLaidOut();
    document.documentElement.dataset.ready = 'true';
  }));
})();
