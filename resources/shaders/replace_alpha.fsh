// Takes colour from the first texture and alpha from the second.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec4 S;

void main()
{
	gl_FragColor = vec4(texture2D(Nb, m).rgb, texture2D(Qb, Lb).a) * S;
}
