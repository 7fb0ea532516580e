// Draws the image (first texture) displaced by a liquify field (second texture, rg, 0.5 = none) scaled by Zb.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform float Zb;

void main()
{
	vec2 shift = (texture2D(Qb, Lb).rg - 0.5) * Zb;
	gl_FragColor = texture2D(Nb, m + shift);
}
