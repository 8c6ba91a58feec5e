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
  ui.withUtf8(root.dataset.program, (at) => module._web_run(at));

  // A screen too narrow for the window's template takes the narrow layout;
  // the module decides.
  const fit = () => ui.narrow.show(module._web_narrow(1, document.documentElement.clientWidth) === 1);
  fit();
  addEventListener('resize', fit);
  performance.mark('tavo-ready');
  document.documentElement.dataset.ready = 'true';
})();
