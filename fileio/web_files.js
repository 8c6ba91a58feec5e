// The page's side of the browser file system (web_file.cpp): puts a picked
// file's bytes into the module's memory, once, and hands written bytes back
// to the player: into the picked file through the File System Access API
// where the browser has it, else as a download under the same name.
'use strict';

const Delivery = { InPlace: 0, Download: 1 };

function createFiles(ui) {
  let module = null;
  const handles = new Map();   // name → FileSystemFileHandle of a file picked through the API
  const writes = [];           // bytes written into picked files, still to be passed to the API
  const chunk = 4 << 20;

  // The bytes go into the module's memory a slice at a time: a 32 MiB image
  // is in memory once, plus one slice.
  async function hold(name, file, delivery) {
    const at = ui.withUtf8(name, (nameAt) => module._web_file_hold(nameAt, file.size, delivery));
    for (let offset = 0; offset < file.size; offset += chunk) {
      const bytes = new Uint8Array(await file.slice(offset, offset + chunk).arrayBuffer());
      module.HEAPU8.set(bytes, at + offset);
    }
  }

  // One file input for the page, kept: a picker that closes without a file
  // leaves it as it was.
  let input = null;
  let pending = null;  // the command to send again once the picked file is held

  function pickWithInput(request, command) {
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.hidden = true;
      input.addEventListener('change', async () => {
        const file = input.files[0];
        const again = pending;
        input.value = '';
        if (!file || !again) return;
        await hold(file.name, file, Delivery.Download);
        ui.answerFile(file.name, again);
      });
      document.body.append(input);
    }
    // The type too: a phone's picker greys out a file whose extension it does not know.
    input.accept = `${request.pattern.replace(/^\*/, '')},application/octet-stream`;
    pending = command;
    input.click();
  }

  async function pickWithHandle(request, command) {
    let handle;
    try {
      [handle] = await files.openFilePicker({
        multiple: false,
        types: [{ description: request.label, accept: { 'application/octet-stream': [request.pattern.replace(/^\*/, '')] } }],
      });
    } catch (error) {
      return;  // the player closed the picker
    }
    const file = await handle.getFile();
    await hold(file.name, file, Delivery.InPlace);
    handles.set(file.name, handle);
    ui.answerFile(file.name, command);
  }

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.hidden = true;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  const files = {
    attach(m) { module = m; },
    // The File System Access picker, where the browser has one.
    openFilePicker: typeof window.showOpenFilePicker === 'function' ? window.showOpenFilePicker.bind(window) : null,
    pick(request, command) {
      if (files.openFilePicker) pickWithHandle(request, command);
      else pickWithInput(request, command);
    },
    // Called by the module when a write is whole.
    written(name, at, size, delivery, offsetsAt, count) {
      if (delivery === Delivery.Download) {
        download(name, module.HEAPU8.subarray(at, at + size));
        return;
      }
      const offsets = new Uint32Array(module.HEAPU8.buffer, offsetsAt, count);
      const changes = [...new Set(offsets)].map((offset) => [offset, module.HEAPU8[at + offset]]);
      writes.push({ name, changes });
    },
    // Before a command, the files picked through the API are read again, so
    // that the module sees what they hold now and refuses one changed since.
    async refresh() {
      for (const [name, handle] of handles) await hold(name, await handle.getFile(), Delivery.InPlace);
    },
    get holdsHandles() { return handles.size > 0; },
    // After a command: the bytes written go into the picked files. The API
    // writes a temporary copy that replaces the file when it is closed.
    async flush() {
      const failed = [];
      while (writes.length > 0) {
        const { name, changes } = writes.shift();
        try {
          const writable = await handles.get(name).createWritable({ keepExistingData: true });
          for (const [position, value] of changes) {
            await writable.write({ type: 'write', position, data: Uint8Array.of(value) });
          }
          await writable.close();
        } catch (error) {
          failed.push(name);
        }
      }
      return failed;
    },
  };
  return files;
}
