"""Opens every document in two readers that had no part in making it and
checks what each one sees: the workbooks (made through LibreOffice) in
Gnumeric's ssconvert, which recomputes every formula, and in xlrd, which
reads the stored results; the word-processing documents (written by our
own generator) in pandoc and python-docx.

usage: other_readers.py [DOCUMENTS_DIR] [unittest options]
DOCUMENTS_DIR holds doc1.xls ... doc10.docx (default: the committed ones)."""
import csv
import glob
import os
import subprocess
import sys
import tempfile
import unittest

import docx
import xlrd
from docx.enum.style import WD_STYLE_TYPE

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from document_text import documents_folder  # noqa: E402
from office_check import EXPECTED  # noqa: E402  (titles, totals and phrases, shared with the office check)

DOCS = documents_folder(sys.argv)

SHEETS = {'doc1.xls': ['1 кв', 'Динамика'], 'doc2.xls': ['Лист1', 'Лист2', 'Лист3'],
          'doc3.xls': ['Себестоимость'], 'doc4.xls': ['1 кв', 'Структура'], 'doc8.xls': ['Лист1']}
HIDDEN = {'1 кв'}
# What the word-processing readers must also find: a footnote, the parties,
# the table; and how many sections each has.
WORD_EXTRA = {
    'doc9.docx': (['Трудовой кодекс Российской Федерации от 30 декабря 2001 г.', 'Межрегиональный профессиональный союз',
                   'Тарифный коэффициент'], 5),
    'doc10.docx': (['между Объединением работодателей', 'и Межрегиональным профессиональным союзом',
                    'Тарифный коэффициент'], 1),
}


def number(cell):
    if isinstance(cell, float):
        return cell
    try:
        return float(cell)
    except ValueError:
        return None


def gnumeric_sheets(path):
    """[(sheet name, rows of texts)] as ssconvert sees them after recomputing."""
    with tempfile.TemporaryDirectory(prefix='other-readers-') as work:
        subprocess.run(['ssconvert', '--recalc', '-S', path, os.path.join(work, '%n.%s.csv')],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        out = []
        for f in sorted(glob.glob(os.path.join(work, '*.csv')), key=lambda f: int(os.path.basename(f).split('.')[0])):
            with open(f, encoding='utf-8', newline='') as fh:
                out.append((os.path.basename(f).split('.', 1)[1][:-4], list(csv.reader(fh))))
        return out


def xlrd_sheets(path):
    """[(sheet name, rows of values)] as xlrd reads them, and the hidden sheets."""
    book = xlrd.open_workbook(path)
    return ([(s.name, [s.row_values(r) for r in range(s.nrows)]) for s in book.sheets()],
            {s.name for s in book.sheets() if s.visibility})


class Workbooks(unittest.TestCase):
    def check(self, reader, name, sheets, title, sheet, expected):
        self.assertEqual([n for n, _ in sheets], SHEETS[name], reader)
        cells = [c for _, rows in sheets for r in rows for c in r]
        self.assertTrue(any(isinstance(c, str) and title in c for c in cells), '%s: title %r' % (reader, title))
        if sheet is None:                # the glossary: numbered terms with a name
            count = sum(1 for _, rows in sheets for r in rows[4:] if len(r) > 1 and number(r[0]) and r[1])
            self.assertEqual(count, expected, reader)
            return
        values = [number(c) for r in dict(sheets)[sheet] for c in r]
        self.assertTrue(any(v is not None and abs(v - expected) < 0.005 for v in values),
                        '%s: total %s not on sheet %r' % (reader, expected, sheet))

    def test_workbooks(self):
        for name, _, title, sheet, expected in EXPECTED:
            if not name.endswith('.xls'):
                continue
            path = os.path.join(DOCS, name)
            with self.subTest(workbook=name, reader='gnumeric'):
                self.check('gnumeric', name, gnumeric_sheets(path), title, sheet, expected)
            with self.subTest(workbook=name, reader='xlrd'):
                sheets, hidden = xlrd_sheets(path)
                self.check('xlrd', name, sheets, title, sheet, expected)
                self.assertEqual(hidden, HIDDEN & set(SHEETS[name]))


class WordDocuments(unittest.TestCase):
    def test_pandoc(self):
        for name, _, title, _, phrases in EXPECTED:
            if name not in WORD_EXTRA:
                continue
            with self.subTest(document=name):
                # Standalone markdown keeps the title page, which pandoc reads as metadata.
                text = subprocess.run(['pandoc', '-s', '-f', 'docx', '-t', 'markdown-smart', '--wrap=none',
                                       os.path.join(DOCS, name)],
                                      check=True, capture_output=True, timeout=120).stdout.decode('utf-8')
                for t in [title] + phrases + WORD_EXTRA[name][0]:
                    self.assertIn(t, text)

    def test_python_docx(self):
        for name, _, title, _, phrases in EXPECTED:
            if name not in WORD_EXTRA:
                continue
            with self.subTest(document=name):
                d = docx.Document(os.path.join(DOCS, name))
                paragraphs = list(d.paragraphs) + [p for t in d.tables for row in t.rows
                                                   for cell in row.cells for p in cell.paragraphs]
                text = '\n'.join(p.text for p in paragraphs)
                footnote_free = [t for t in WORD_EXTRA[name][0] if 'кодекс' not in t]   # it reads no notes
                for t in [title] + phrases + footnote_free:
                    self.assertIn(t, text)
                default = d.styles.default(WD_STYLE_TYPE.PARAGRAPH)
                self.assertIsNotNone(default, 'no default paragraph style')
                self.assertEqual(default.style_id, 'Normal')
                self.assertEqual(len(d.sections), WORD_EXTRA[name][1])


if __name__ == '__main__':
    unittest.main()
