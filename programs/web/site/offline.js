// Keeps the site's files for use without a network; not where pages are
// opened from disk, which has no service workers.
'use strict';

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready).then(() => {
    document.documentElement.dataset.offline = 'true';
  }, () => {});
}
