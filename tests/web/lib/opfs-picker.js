// A test-only stand-in for the File System Access picker, which no driver can
// answer: it picks the file `name` of the origin-private file system, whose
// handles write the way a picked file's do. Installed by the tests alone,
// before the page's scripts run; the site has no such code.
// With `refuseWrites`, the handle refuses to write, as a browser does when
// the player denies the permission.
export function installOpfsPicker(name, refuseWrites = false) {
  window.showOpenFilePicker = async () => {
    const handle = await (await navigator.storage.getDirectory()).getFileHandle(name);
    if (!refuseWrites) return [handle];
    return [{ getFile: () => handle.getFile(), createWritable: () => Promise.reject(new DOMException('denied', 'NotAllowedError')) }];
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
