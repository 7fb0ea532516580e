// Combines a positive mask (first texture) and a negative mask (second) into one mask in all channels.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;

void main()
{
	gl_FragColor = vec4(clamp(texture2D(Nb, m).a - texture2D(Qb, Lb).a, 0.0, 1.0));
}
