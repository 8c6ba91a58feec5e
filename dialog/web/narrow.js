// The narrow layout in the page (dialog/narrow_layout.h): the module says
// where each control of a window goes; this moves the controls the page drew
// at their template places into one column and back. The controls stay the
// same elements, so what they hold and their handlers are kept.
'use strict';


function createNarrow(root) {
  let Place = null;  // the places of dialog/narrow_layout.h, as the module numbers them
  const plans = [];  // one per window, in the order the windows were made
  let shown = false;

  function element(tag, className, text) {
    const e = document.createElement(tag);
    e.className = className;
    if (text) e.textContent = text;
    return e;
  }

  function toColumn(plan) {
    const { window: w } = plan;
    const column = element('div', 'narrow-column');
    const bar = element('div', 'narrow-buttons');
    for (const { control, place, label } of plan.rows) {
      const e = plan.elements[control];
      switch (place) {
        case Place.Tabs: {
          const strip = e.querySelector(':scope > .tabs');
          plan.tabs = { strip, home: e };
          const top = element('div', 'narrow-tabs');
          top.dataset.control = e.dataset.control;  // keys on a tab are the tab control's
          top.append(strip);
          w.client.before(top);
          plan.top = top;
          column.append(e);
          break;
        }
        case Place.Field: {
          const row = element('label', 'narrow-row field');
          const name = element('span', 'narrow-label', label);
          name.setAttribute('aria-hidden', 'true');
          name.id = `narrow-${e.id}`;
          // A field named by its template label (hidden in this layout) is
          // named by the name shown beside it instead, the same text.
          const heard = e.hasAttribute('aria-labelledby') ? e : e.querySelector('[aria-labelledby]');
          if (heard) {
            plan.labelledBy.push([heard, heard.getAttribute('aria-labelledby')]);
            heard.setAttribute('aria-labelledby', name.id);
          }
          row.append(name, e);
          column.append(row);
          break;
        }
        case Place.Heading: {
          const heading = element('h2', 'narrow-heading', label);
          column.append(heading);
          e.classList.add('narrow-omitted');
          break;
        }
        case Place.Buttons: bar.append(e); break;
        case Place.Omitted: e.classList.add('narrow-omitted'); break;
        default: {
          const row = element('div', 'narrow-row');
          row.append(e);
          column.append(row);
        }
      }
    }
    w.client.append(column);
    plan.column = column;
    if (bar.childElementCount > 0) {
      w.element.append(bar);
      plan.bar = bar;
    }
  }

  // Every control back into its window, in template order, at its place.
  function toTemplate(plan) {
    const { window: w } = plan;
    if (plan.tabs) {
      plan.tabs.home.prepend(plan.tabs.strip);
      plan.top.remove();
      plan.tabs = plan.top = null;
    }
    for (const [heard, by] of plan.labelledBy.splice(0)) heard.setAttribute('aria-labelledby', by);
    for (const e of plan.elements) {
      e.classList.remove('narrow-omitted');
      w.client.append(e);
    }
    plan.column.remove();
    if (plan.bar) plan.bar.remove();
    plan.column = plan.bar = null;
  }

  return {
    constants(c) { Place = c.Place; },
    // The rows of one window, as the module sends them; its controls are
    // the window's elements in template order, drawn just before.
    plan(w, text) {
      const rows = text.split('\n').filter(Boolean).map((line) => {
        const [control, place, label] = line.split('\t');
        return { control: Number(control), place: Number(place), label };
      });
      const plan = { window: w, rows, elements: [...w.client.children], labelledBy: [] };
      plans.push(plan);
      if (shown) toColumn(plan);  // a tab page built after the narrow layout was chosen
    },
    show(narrow) {
      if (narrow === shown) return;
      shown = narrow;
      root.classList.toggle('narrow', narrow);
      for (const plan of plans) (narrow ? toColumn : toTemplate)(plan);
    },
  };
}
