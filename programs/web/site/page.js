// A program's page: loads the module, runs the program named by the page and
// fits its window to the screen.
'use strict';

(async () => {
  const root = document.getElementById('program');
  const ui = createUi(root, 'index.html');
  ui.files = createFiles(ui);
  ui.narrow = createNarrow(root);
  const module = await createTavo({ ui, files: ui.files });
  performance.mark('tavo-module');
  ui.attach(module);
  ui.files.attach(module);
  module._web_run(Number(root.dataset.index));

  // A screen too narrow for the window's template takes the narrow layout
  // (the module decides); a window still wider than the screen is zoomed
  // down to fit it.
  const fit = () => {
    const window_ = root.firstElementChild;
    window_.style.zoom = '';
    const narrow = module._web_narrow(1, document.documentElement.clientWidth) === 1;
    ui.narrow.show(narrow);
    if (narrow) return;
    const room = document.documentElement.clientWidth - 16;  // the page's margin on both sides
    if (window_.offsetWidth > room) window_.style.zoom = String(room / window_.offsetWidth);
  };
  fit();
  addEventListener('resize', fit);
  performance.mark('tavo-ready');
  document.documentElement.dataset.ready = 'true';
})();
