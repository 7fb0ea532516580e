// Shows two brush layers as one mask of the stronger layer in the colour S.
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec4 S;

void main()
{
	gl_FragColor = vec4(S.rgb, S.a * max(texture2D(Nb, m).a, texture2D(Qb, Lb).a));
}
