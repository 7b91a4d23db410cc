"""The text a reader sees in the seven documents, piece by piece.

Workbooks are read with xlrd, which had no part in making them (LibreOffice
did); the word-processing documents straight from their XML, since our own
generator wrote them and no converter should smooth over what is there."""
import os
import re
import xml.etree.ElementTree as ET
import zipfile

import xlrd

WORKBOOKS = ['doc1.xls', 'doc2.xls', 'doc3.xls', 'doc4.xls', 'doc8.xls']
WORD_DOCUMENTS = ['doc9.docx', 'doc10.docx']

W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
DC = '{http://purl.org/dc/elements/1.1/}'
# Parts whose paragraphs a reader sees: the body, the notes and the footers.
SEEN_PARTS = re.compile(r'word/(document|footnotes|endnotes|footer\d+)\.xml$')


def documents_folder(argv):
    """The folder of the documents to check: the first argument, taken off
    `argv`, when it is a folder; else the committed documents."""
    if len(argv) > 1 and os.path.isdir(argv[1]):
        return argv.pop(1)
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'documents')


def workbook_texts(path):
    """(place, text) of every text cell, sheet by sheet."""
    book = xlrd.open_workbook(path)
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_TEXT and cell.value.strip():
                    yield '%s!%s' % (sheet.name, xlrd.cellname(r, c)), cell.value


def paragraph_text(p):
    out = []
    for node in p.iter():
        if node.tag == W + 't' and node.text:
            out.append(node.text)
        elif node.tag in (W + 'tab', W + 'br'):
            out.append(' ')
    return ''.join(out)


def word_texts(path):
    """(place, text) of every non-empty paragraph and the title properties."""
    with zipfile.ZipFile(path) as z:
        for part in sorted(n for n in z.namelist() if SEEN_PARTS.match(n)):
            root = ET.fromstring(z.read(part))
            for i, p in enumerate(root.iter(W + 'p')):
                text = paragraph_text(p)
                if text.strip():
                    yield '%s#%d' % (part, i + 1), text
        core = ET.fromstring(z.read('docProps/core.xml'))
        for tag in ('title', 'subject', 'description'):
            node = core.find(DC + tag)
            if node is not None and node.text:
                yield 'docProps/core.xml:' + tag, node.text


def document_texts(folder):
    """{file name: [(place, text)]} for all seven documents in folder."""
    texts = {}
    for name in WORKBOOKS + WORD_DOCUMENTS:
        path = os.path.join(folder, name)
        texts[name] = list(workbook_texts(path) if name.endswith('.xls') else word_texts(path))
    return texts
