// A program's page: loads the module, runs the program named by the page and
// fits its window to a narrow screen.
'use strict';

(async () => {
  const root = document.getElementById('program');
  const ui = createUi(root, 'index.html');
  ui.files = createFiles(ui);
  const module = await createTavo({ ui, files: ui.files });
  performance.mark('tavo-module');
  ui.attach(module);
  ui.files.attach(module);
  module._web_run(Number(root.dataset.index));

  // A window wider than the screen is zoomed down to fit it.
  const fit = () => {
    const window_ = root.firstElementChild;
    window_.style.zoom = '';
    const room = document.documentElement.clientWidth - 16;  // the page's margin on both sides
    if (window_.offsetWidth > room) window_.style.zoom = String(room / window_.offsetWidth);
  };
  fit();
  addEventListener('resize', fit);
  performance.mark('tavo-ready');
  document.documentElement.dataset.ready = 'true';
})();
