// The page's side of the browser file system (web_file.cpp): the files the
// player picked, by number, and the browser calls the module waits for. A
// picked file is never copied whole into the module: each open takes the file
// as it is now, reads give the blocks asked for, and a write's runs go into
// the picked file through the File System Access API where the browser has
// it, else into a copy of the changed file under the same name, handed to
// the share sheet where the browser can share files (a phone's: "Save to
// Files" puts it in the emulator's folder), else downloaded. Every
// call answers once the browser has; a refusal is answered with the
// browser's name for it, and the module decides what it means.
'use strict';

function createFiles(ui) {
  let module = null;
  // The module's numbers for where a write put the bytes (web_file.cpp).
  let Delivery = null;
  // By number, from 1: { name, handle (File System Access), file (the File
  // as last read, or the download's bytes), stale (written since) }.
  const picked = [null];

  function hold(entry) {
    picked.push(entry);
    return picked.length - 1;
  }

  // The same file picked again keeps its number: the module knows it as the
  // same file, whatever its name; another file of the same name does not.
  async function numberOf(handle) {
    for (let id = 1; id < picked.length; ++id) {
      if (picked[id].handle && await picked[id].handle.isSameEntry(handle)) return id;
    }
    return hold({ name: handle.name, handle, file: null, stale: true });
  }

  // The module's path for a picked file. The page tells what it holds: a
  // handle it can write into, or only the file's bytes; the module decides
  // what a save does with each.
  function pathOf(id) {
    const told = picked[id].handle ? module._web_file_picked_writable : module._web_file_picked_copy;
    return ui.withUtf8(picked[id].name, (at) => module.UTF8ToString(told(id, at)));
  }

  // One file input for the page, kept: a picker that closes without a file
  // leaves it as it was.
  let input = null;
  let answer = null;  // what to do with the file the input picks

  function pickWithInput(request, answerWith) {
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.hidden = true;
      input.addEventListener('change', () => {
        const file = input.files[0];
        input.value = '';
        if (!file || !answer) return;
        const id = hold({ name: file.name, handle: null, file, stale: false });
        answer(pathOf(id));
      });
      document.body.append(input);
    }
    // The type too: a phone's picker greys out a file whose extension it does not know.
    input.accept = `${request.pattern.replace(/^\*/, '')},application/octet-stream`;
    answer = answerWith;
    input.click();
  }

  // Only the player closing the picker is a cancel; any other refusal (a
  // page framed by another site, a missing permission) is told.
  async function pickWithHandle(request, answerWith) {
    let handle;
    try {
      [handle] = await files.openFilePicker({
        multiple: false,
        types: [{ description: request.label, accept: { 'application/octet-stream': [request.pattern.replace(/^\*/, '')] } }],
      });
    } catch (error) {
      if (error?.name !== 'AbortError') ui.withUtf8(String(error?.name || error), (at) => module._web_picker_failed(at));
      return;
    }
    answerWith(pathOf(await numberOf(handle)));
  }

  async function current(entry) {
    if (entry.handle && entry.stale) {
      entry.file = await entry.handle.getFile();
      entry.stale = false;
    }
    return entry.file;
  }

  // The File System Access API writes into a copy of the file that takes
  // its place when the write is closed; a write that fails is aborted, and
  // the file stays as it was.
  async function writeRuns(handle, runs, bytes) {
    const writable = await handle.createWritable({ keepExistingData: true });
    try {
      for (let i = 0, at = 0; i < runs.length; at += runs[i + 1], i += 2) {
        await writable.write({ type: 'write', position: runs[i], data: bytes.subarray(at, at + runs[i + 1]) });
      }
      await writable.close();
    } catch (error) {
      await writable.abort().catch(() => {});
      throw error;
    }
  }

  async function changedCopy(file, runs, bytes) {
    const whole = new Uint8Array(await file.arrayBuffer());
    for (let i = 0, at = 0; i < runs.length; at += runs[i + 1], i += 2) {
      whole.set(bytes.subarray(at, at + runs[i + 1]), runs[i]);
    }
    return new File([whole], file.name ?? '', { type: 'application/octet-stream' });
  }

  // The share sheet with the file, where the browser can share it; a
  // browser that cannot, or a sheet that fails or is closed without a
  // choice, leaves the download.
  async function handOver(file) {
    const share = { files: [file] };
    if (typeof navigator.canShare === 'function' && navigator.canShare(share)) {
      try {
        await navigator.share(share);
        return Delivery.Shared;
      } catch {
        // the download below
      }
    }
    download(file.name, file);
    return Delivery.Download;
  }

  function download(name, blob) {
    const url = URL.createObjectURL(blob);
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
    constants(c) { ({ Delivery } = c); },
    // The File System Access picker, where the browser has one.
    openFilePicker: typeof window.showOpenFilePicker === 'function' ? window.showOpenFilePicker.bind(window) : null,
    // Files the platform hands the page (dropped on it, or opened with it):
    // each a File, or a File System Access handle that later saves write
    // back into. Resolves to the module's paths for them, in their order.
    async take(items) {
      const paths = [];
      for (const { file, handle } of items) {
        paths.push(pathOf(handle ? await numberOf(handle) : hold({ name: file.name, handle: null, file, stale: false })));
      }
      return paths;
    },
    // Opens the picker within the player's click; `answerWith` gets the
    // module's path for the picked file.
    pick(request, answerWith) {
      if (files.openFilePicker) pickWithHandle(request, answerWith);
      else pickWithInput(request, answerWith);
    },

    // The module's calls (web_file.cpp). A refusal becomes the browser's
    // name for it in the module's memory at `errorAt`, and -1.
    answer(work, errorAt) {
      return work.then((value) => value ?? 0, (error) => {
        module.stringToUTF8(String(error?.name || 'Error'), errorAt, 64);
        return -1;
      });
    },
    // The file as it is now: its length, no byte read yet.
    async open(id) {
      const entry = picked[id];
      if (entry.handle) entry.stale = true;
      return (await current(entry)).size;
    },
    async read(id, offset, at, length) {
      const file = await current(picked[id]);
      const bytes = new Uint8Array(await file.slice(offset, offset + length).arrayBuffer());
      module.HEAPU8.set(bytes, at);
      return bytes.length;
    },
    // Runs of written bytes: an offset and a length each, their bytes one
    // after the other. Copied out at once: the module's memory may move
    // while the browser works.
    async commit(id, runsAt, runCount, bytesAt) {
      const runs = new Float64Array(module.HEAPU8.buffer, runsAt, runCount * 2).slice();
      let total = 0;
      for (let i = 1; i < runs.length; i += 2) total += runs[i];
      const bytes = module.HEAPU8.slice(bytesAt, bytesAt + total);
      const entry = picked[id];
      if (entry.handle) {
        entry.stale = true;
        await writeRuns(entry.handle, runs, bytes);
      } else {
        // The download is the file now: later saves in this window check
        // against it and change it further.
        entry.file = await changedCopy(entry.file, runs, bytes);
        return handOver(entry.file);
      }
      return Delivery.InPlace;
    },
    // Whether the picked file is still there: a file removed or moved since
    // it was picked is not.
    async check(id) {
      const entry = picked[id];
      if (entry.handle) await entry.handle.getFile();
    },
  };
  return files;
}
