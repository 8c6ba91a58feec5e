// A test-only stand-in for the File System Access picker, which no driver can
// answer: it picks a file of the origin-private file system, whose handles
// write the way a picked file's do. Installed by the tests alone, before the
// page's scripts run; the site has no such code.
//
// What the browser does is set from the test, in the page, at any time:
//   window.tavoPicks = 'name'         the file the picker picks (default: `name`)
//   window.tavoPickerRefusal = 'SecurityError'   the picker itself throws
//   window.tavoWriteFault = 'createWritable' | 'secondWrite' | 'close'
//                                     the write permission declined, the
//                                     second write() failing, close() failing
//   window.tavoRacingWrite = {position, byte}   another program writes this
//                                     byte right after the page's write closes
//   window.tavoStandInFile = {size, name, slice()}   what getFile() gives
// and counted: window.tavoSlices (slices read), window.tavoWrites (write() calls).
export function installOpfsPicker(name) {
  const fault = (error) => new DOMException(`the test's stand-in: ${error}`, error);
  const counting = (file) => ({
    name: file.name,
    size: file.size,
    slice: (...range) => {
      window.tavoSlices = (window.tavoSlices ?? 0) + 1;
      return file.slice(...range);
    },
    arrayBuffer: () => file.arrayBuffer(),
  });
  const writable = (real, handle) => {
    let writes = 0;
    return {
      write: async (data) => {
        window.tavoWrites = (window.tavoWrites ?? 0) + 1;
        if (window.tavoWriteFault === 'secondWrite' && ++writes === 2) throw fault('InvalidStateError');
        return real.write(data);
      },
      // A close that fails keeps nothing, as the browser's does.
      close: async () => {
        if (window.tavoWriteFault === 'close') {
          await real.abort();
          throw fault('QuotaExceededError');
        }
        await real.close();
        const racing = window.tavoRacingWrite;
        if (!racing) return;
        const theirs = await handle.createWritable({ keepExistingData: true });
        await theirs.write({ type: 'write', position: racing.position, data: Uint8Array.of(racing.byte) });
        await theirs.close();
      },
      abort: () => real.abort(),
    };
  };
  const standIn = (real) => ({
    kind: 'file',
    name: real.name,
    real,
    getFile: async () => counting(window.tavoStandInFile ?? await real.getFile()),
    isSameEntry: (other) => real.isSameEntry(other.real ?? other),
    createWritable: async (options) => {
      if (window.tavoWriteFault === 'createWritable') throw fault('NotAllowedError');
      return writable(await real.createWritable(options), real);
    },
  });
  window.showOpenFilePicker = async () => {
    if (window.tavoPickerRefusal) throw fault(window.tavoPickerRefusal);
    const root = await navigator.storage.getDirectory();
    return [standIn(await root.getFileHandle(window.tavoPicks ?? name))];
  };
}

// In the page: the file's bytes (base64) put into, or read from, the
// origin-private file system.
export async function writeOpfsFile(name, base64) {
  const root = await navigator.storage.getDirectory();
  const writable = await (await root.getFileHandle(name, { create: true })).createWritable();
  await writable.write(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
  await writable.close();
}

export async function readOpfsFile(name) {
  const root = await navigator.storage.getDirectory();
  const bytes = new Uint8Array(await (await (await root.getFileHandle(name)).getFile()).arrayBuffer());
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}
