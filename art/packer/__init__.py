"""Builds assets/ from the SVG and TOML files under art/. art/README.md describes both."""
